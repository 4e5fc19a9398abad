#include "platform/files/desktop_type.h"

#include "platform/files/regular_file.h"
#include "platform/files/supported_types.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>

#include <algorithm>
#include <optional>

namespace {
// As much as QMimeDatabase itself reads of a file for its magic.
constexpr qsizetype kSniffedBytes = 16384;

// A subclass counts: Ogg FLAC is Ogg audio, an audio book in MP4 is MP4 audio.
bool isSupported(const QMimeType& type)
{
    return std::any_of(supportedTypes().cbegin(), supportedTypes().cend(), [&](const SupportedType& supported) {
        return std::any_of(supported.mimeTypes.cbegin(), supported.mimeTypes.cend(),
                           [&](const QString& name) { return type.inherits(name); });
    });
}

QMimeType typeByName(const QString& fileName)
{
    return QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
}
}

bool isOfSupportedType(const QString& absoluteName)
{
    const QString fileName = QFileInfo(absoluteName).fileName();
    RegularFileReader file(absoluteName);
    const std::optional<QByteArray> head = file.read(kSniffedBytes);
    if (!head)
        return isSupported(typeByName(fileName));
    return isSupported(QMimeDatabase().mimeTypeForFileNameAndData(fileName, *head));
}

bool opensFromOutside(const QString& absoluteName, FileKind kind)
{
    if (kind == FileKind::Folder || isPlaylistName(absoluteName))
        return true;
    if (kind == FileKind::Regular)
        return isOfSupportedType(absoluteName);
    return isSupported(typeByName(QFileInfo(absoluteName).fileName()));
}
