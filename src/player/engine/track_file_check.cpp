/*
 * Maps the kind that fileKindOf finds to a refusal sentence, or to a null string for folders,
 * regular files and those of unknown kind.
 */
#include "player/engine/track_file_check.h"

#include "platform/files/file_kind.h"

QString trackFileRefusal(const QByteArray& localPath)
{
    switch (fileKindOf(localPath)) {
    case FileKind::NulInName:
        return QStringLiteral("The name holds a NUL character.");
    case FileKind::Special:
        return QStringLiteral("It is not a regular file but a pipe, device or socket.");
    case FileKind::Unknown: // left to the decoder, which words why
    case FileKind::Regular:
    case FileKind::Folder:
        break;
    }
    return QString();
}
