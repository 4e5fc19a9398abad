/*
 * Decides whether a file is one the player can take, trying the cheapest evidence first. A name
 * that fits exactly one type settles it without opening the file. Otherwise the start of the
 * content is weighed together with the name, and if it cannot be read the name alone has to do.
 */
#include "platform/files/desktop_type.h"

#include "platform/files/regular_file.h"
#include "platform/files/supported_types.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>

#include <algorithm>

namespace {
// As much as QMimeDatabase itself reads of a file for its magic.
constexpr qsizetype kSniffedBytes = 16384;

// A subclass counts: Ogg FLAC is Ogg audio, an audio book in MP4 is MP4 audio.
bool isSupported(const QMimeType& type)
{
    // One inherited type name of one supported type is enough.
    return std::any_of(supportedTypes().cbegin(), supportedTypes().cend(), [&](const SupportedType& supported) {
        return std::any_of(supported.mimeTypes.cbegin(), supported.mimeTypes.cend(),
                           [&](const QString& name) { return type.inherits(name); });
    });
}

QString fileNameOf(const QString& absoluteName)
{
    return QFileInfo(absoluteName).fileName();
}

QMimeType bestTypeByName(const QString& absoluteName)
{
    // Matching by extension looks at the name alone and reads nothing from the disk.
    return QMimeDatabase().mimeTypeForFile(fileNameOf(absoluteName), QMimeDatabase::MatchExtension);
}
}

std::optional<bool> supportedByName(const QString& absoluteName)
{
    const QList<QMimeType> named = QMimeDatabase().mimeTypesForFileName(fileNameOf(absoluteName));
    // No type, or several that share the extension, leaves the question to the content.
    if (named.size() != 1)
        return std::nullopt;
    return isSupported(named.first());
}

bool isOfSupportedType(const QString& absoluteName)
{
    if (const std::optional<bool> byName = supportedByName(absoluteName))
        return *byName;
    RegularFileReader file(absoluteName);
    const std::optional<QByteArray> head = file.read(kSniffedBytes);
    if (!head)
        return isSupported(bestTypeByName(absoluteName));
    return isSupported(QMimeDatabase().mimeTypeForFileNameAndData(fileNameOf(absoluteName), *head));
}

bool opensFromOutside(const QString& absoluteName, FileKind kind)
{
    if (kind == FileKind::Folder || isPlaylistName(absoluteName))
        return true;
    // Content is read for a regular file only; any other kind that gets here is judged by name,
    // without being opened.
    if (kind == FileKind::Regular)
        return isOfSupportedType(absoluteName);
    return isSupported(bestTypeByName(absoluteName));
}
