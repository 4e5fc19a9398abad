#include "playlist/folder_reading.h"

#include "platform/files/locale_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
bool isOfKind(const struct stat& status, FolderEntryKind kind)
{
    return kind == FolderEntryKind::Folder ? S_ISDIR(status.st_mode) : S_ISREG(status.st_mode);
}

bool sameCharacter(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}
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

bool matchesWildcard(QStringView name, QStringView pattern)
{
    // Greedy matching with one step back to the last "*".
    qsizetype at = 0, next = 0, star = -1, resume = 0;
    while (at < name.size()) {
        if (next < pattern.size() && pattern[next] == u'*') {
            star = next++;
            resume = at;
        } else if (next < pattern.size() && (pattern[next] == u'?' || sameCharacter(pattern[next], name[at]))) {
            ++at;
            ++next;
        } else if (star >= 0) {
            next = star + 1;
            at = ++resume;
        } else {
            return false;
        }
    }
    while (next < pattern.size() && pattern[next] == u'*')
        ++next;
    return next == pattern.size();
}
