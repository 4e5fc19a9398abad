#include "platform/playlist_folder.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace {
bool userCanWrite(const QString& folder)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}
}

QString playlistFolderFor(const QString& programFolder, const QString& userDataFolder)
{
    return userCanWrite(programFolder) ? programFolder : userDataFolder;
}
