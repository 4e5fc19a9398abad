#include "platform/forms/window_icon.h"

#include <QDir>
#include <QImageReader>
#include <QPixmap>

namespace design {

// The sizes are those the build drew. Read as PNG by name: a reader left to
// guess the format loads every image format plugin (and QtSvg) to ask it first.
QIcon windowIcon()
{
    QIcon icon;
    for (const QFileInfo& file : QDir(QStringLiteral(":/window_icons")).entryInfoList(QDir::Files)) {
        QImageReader reader(file.filePath(), QByteArrayLiteral("png"));
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

} // namespace design
