#include "playlist/folder_reading.h"

#include "platform/files/locale_bytes.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool isOfKind(const struct stat& status, FolderEntryKind kind)
{
    return kind == FolderEntryKind::Folder ? S_ISDIR(status.st_mode) : S_ISREG(status.st_mode);
}
}

QString notAnsweredReason()
{
    return QStringLiteral("it did not answer within %1 seconds")
        .arg(std::chrono::duration_cast<std::chrono::seconds>(kAskedListingBound).count());
}

// getcwd fails once the folder is removed, and Qt then answers nothing; the
// system still links the process to it, marked " (deleted)".
QString processCurrentFolder()
{
    const QString current = QDir::currentPath();
    if (!current.isEmpty())
        return current;
    static const QByteArray removedMark(" (deleted)");
    char target[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/cwd", target, sizeof target);
    if (length <= 0 || length == ssize_t(sizeof target))
        return {};
    QByteArray folder(target, length);
    if (folder.endsWith(removedMark))
        folder.chop(removedMark.size());
    return fromLocaleBytes(folder);
}

QString folderReadFailure(const QString& folder)
{
    DIR* listing = ::opendir(toLocaleBytes(folder).constData());
    if (!listing)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::closedir(listing);
    return {};
}

// QDir decodes names as UTF-8 and drops or mangles those that are not, so the
// folder is read here as bytes.
QStringList folderEntryNames(const QString& folder, FolderEntryKind kind)
{
    QStringList names;
    DIR* listing = ::opendir(toLocaleBytes(folder).constData());
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing)) {
        struct stat status {};
        if (entry->d_name[0] == '.' || ::fstatat(::dirfd(listing), entry->d_name, &status, 0) != 0)
            continue;
        if (isOfKind(status, kind))
            names.append(fromLocaleBytes(entry->d_name));
    }
    ::closedir(listing);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

// Compared as the bytes the system holds, so a name that is not UTF-8 matches too.
bool matchesWildcard(QStringView name, QStringView pattern)
{
    return ::fnmatch(toLocaleBytes(pattern).constData(), toLocaleBytes(name).constData(), FNM_CASEFOLD) == 0;
}
