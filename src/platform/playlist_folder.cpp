/*
 * Chooses the playlist folder by the install layout first and by write access to the program
 * folder second.
 */
#include "platform/playlist_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <fcntl.h>
#include <unistd.h>

namespace {
bool userCanWrite(const QString& folder)
{
    // Creating a file in a folder takes search permission (X_OK) as well as write permission;
    // AT_EACCESS tests with the effective ids.
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}
}

bool isInstalledProgram(const QString& programFolder, const QString& desktopFileName)
{
    QDir prefix(programFolder);
    // A successful cdUp has moved prefix from, say, /usr/bin to /usr.
    if (desktopFileName.isEmpty() || prefix.dirName() != QLatin1String("bin") || !prefix.cdUp())
        return false;
    return QFileInfo(prefix.filePath(QStringLiteral("share/applications/%1.desktop").arg(desktopFileName))).isFile();
}

QString playlistFolderFor(const QString& programFolder, const QString& userDataFolder)
{
    if (isInstalledProgram(programFolder, QGuiApplication::desktopFileName()))
        return userDataFolder;
    return userCanWrite(programFolder) ? programFolder : userDataFolder;
}
