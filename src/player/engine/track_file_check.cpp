#include "player/engine/track_file_check.h"

#include "platform/files/locale_bytes.h"

#include <QObject>
#include <sys/stat.h>

QString trackFileRefusal(const QString& path)
{
    if (path.contains(QChar::Null))
        return QObject::tr("The name holds a NUL character.");
    struct stat status {};
    // A name that cannot be looked up is left to the decoder, which words why.
    if (::stat(toLocaleBytes(path).constData(), &status) != 0 || S_ISREG(status.st_mode)
        || S_ISDIR(status.st_mode))
        return QString();
    return QObject::tr("It is not a regular file but a pipe, device or socket.");
}
