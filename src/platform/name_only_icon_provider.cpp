#include "platform/name_only_icon_provider.h"

#include <QMimeDatabase>

namespace {
QMimeType typeByName(const QFileInfo& info)
{
    return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}
}

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const
{
    if (!info.isFile())
        return QFileIconProvider::icon(info);
    return QIcon::fromTheme(typeByName(info).iconName(), QFileIconProvider::icon(File));
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const
{
    if (!info.isFile())
        return QFileIconProvider::type(info);
    const QMimeType type = typeByName(info);
    // A name that tells nothing (a playlist's .mlt) makes it a file, not "unknown".
    if (type.isDefault())
        return QStringLiteral("File");
    return type.comment().isEmpty() ? type.name() : type.comment();
}
