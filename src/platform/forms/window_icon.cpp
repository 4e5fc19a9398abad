#include "platform/forms/window_icon.h"

#include <QDir>

namespace design {

// The sizes are those the build drew.
QIcon windowIcon()
{
    QIcon icon;
    for (const QFileInfo& file : QDir(QStringLiteral(":/window_icons")).entryInfoList(QDir::Files))
        icon.addFile(file.filePath());
    return icon;
}

} // namespace design
