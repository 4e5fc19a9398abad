#include "playlist/folder_reading.h"

#include "platform/locale_bytes.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>

QString folderReadFailure(const QString& folder)
{
    DIR* listing = ::opendir(toLocaleBytes(folder).constData());
    if (!listing)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::closedir(listing);
    return {};
}
