/*
 * Classifies a name from a single stat call.
 */
#include "platform/files/file_kind.h"

#include <sys/stat.h>

FileKind fileKindOf(const QByteArray& localPath)
{
    // Must come before stat, which reads the name only up to its first NUL.
    if (localPath.contains('\0'))
        return FileKind::NulInName;
    struct stat status {};
    if (::stat(localPath.constData(), &status) != 0)
        return FileKind::Unknown;
    if (S_ISREG(status.st_mode))
        return FileKind::Regular;
    return S_ISDIR(status.st_mode) ? FileKind::Folder : FileKind::Special;
}
