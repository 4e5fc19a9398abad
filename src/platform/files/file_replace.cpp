#include "platform/files/file_replace.h"

#include "platform/files/file_kind.h"
#include "platform/files/locale_bytes.h"

#include <QRandomGenerator>

#include <algorithm>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kCreateAttempts = 16;
constexpr int kMaxLinkHops = 40; // the system's own limit before ELOOP
constexpr QByteArrayView kTemporaryPrefix(".mlt-");
constexpr qsizetype kMaxTemporarySuffix = 7; // a 32-bit number in base 36
// A temporary of a save that is still running is younger than this.
constexpr time_t kStaleSeconds = 60;

QString reasonOf(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray("./") : path.left(slash + 1);
}

// The file that a chain of symbolic links at `path` ends in (`path` itself when
// it is no link), so that file is replaced and the links stay.
std::optional<QByteArray> finalTarget(QByteArray path)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        QByteArray link(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), link.data(), static_cast<size_t>(link.size()));
        if (length < 0)
            return std::nullopt;
        link.truncate(length);
        path = link.startsWith('/') ? link : folderOf(path) + link;
    }
    errno = ELOOP;
    return std::nullopt;
}

// Opening the regular file `target` for writing would fail, so it is not replaced
// either. Root may write anything: for root the owner's write bit is what marks
// a file read-only.
bool isReadOnly(const QByteArray& target)
{
    struct stat info {};
    if (::stat(target.constData(), &info) != 0)
        return false;
    if (!(info.st_mode & S_IWUSR))
        return true;
    return ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

QByteArray temporaryName(const QByteArray& folder)
{
    return folder + kTemporaryPrefix.toByteArray() + QByteArray::number(QRandomGenerator::global()->generate(), 36);
}

bool isTemporaryName(QByteArrayView name)
{
    if (!name.startsWith(kTemporaryPrefix))
        return false;
    const QByteArrayView suffix = name.sliced(kTemporaryPrefix.size());
    return !suffix.isEmpty() && suffix.size() <= kMaxTemporarySuffix
        && std::all_of(suffix.begin(), suffix.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// Ours, left by a save that was killed before it could remove them.
void removeStaleTemporaries(const QByteArray& folder)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        struct stat info {};
        if (isTemporaryName(entry->d_name)
            && ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && now - info.st_mtime > kStaleSeconds)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        at += written;
        left -= written;
    }
    return true;
}

// The replaced file keeps its permissions; a new one gets the usual 0666 less the umask.
void keepModeOf(const QByteArray& target, int fd)
{
    struct stat old {};
    if (::stat(target.constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
}

// Writes and closes `fd`; the system's error code, or 0.
int writeAndClose(int fd, const QByteArray& target, const QByteArray& bytes)
{
    keepModeOf(target, fd);
    int code = writeAll(fd, bytes) ? 0 : errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    return code;
}

// A hidden name beside the target, short so that a long target name still fits.
int createNamed(const QByteArray& folder, QByteArray& name)
{
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        name = temporaryName(folder);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

int writeNamed(const QByteArray& folder, const QByteArray& target, const QByteArray& bytes, QByteArray& name)
{
    const int fd = createNamed(folder, name);
    if (fd < 0)
        return errno;
    const int code = writeAndClose(fd, target, bytes);
    if (code != 0)
        ::unlink(name.constData());
    return code;
}

// Gives the complete unnamed file at `fd` a hidden name, which rename can then move.
int nameUnnamed(int fd, const QByteArray& folder, QByteArray& name)
{
    const QByteArray open = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        name = temporaryName(folder);
        if (::linkat(AT_FDCWD, open.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno != EEXIST)
            break;
    }
    const int code = errno;
    name.clear();
    return code;
}

// Nothing when the file system has no unnamed files.
std::optional<int> writeUnnamed(const QByteArray& folder, const QByteArray& target, const QByteArray& bytes,
                                QByteArray& name)
{
    const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
        return std::nullopt;
    if (fd < 0)
        return errno;
    keepModeOf(target, fd);
    int code = writeAll(fd, bytes) ? 0 : errno;
    if (code == 0)
        code = nameUnnamed(fd, folder, name);
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code != 0 && !name.isEmpty())
        ::unlink(name.constData());
    return code;
}
}

QString replaceFile(const QString& path, const QByteArray& bytes, TemporaryFile temporary)
{
    const QByteArray asked = toLocaleBytes(path);
    // Through the links finalTarget follows, so this is the target's kind.
    const FileKind kind = fileKindOf(asked);
    if (kind == FileKind::NulInName)
        return reasonOf(EINVAL);
    const std::optional<QByteArray> target = finalTarget(asked);
    if (!target)
        return reasonOf(errno);
    if (kind == FileKind::Regular && isReadOnly(*target))
        return QStringLiteral("The file is read-only");
    const QByteArray folder = folderOf(*target);
    removeStaleTemporaries(folder);
    QByteArray name;
    std::optional<int> code;
    if (temporary == TemporaryFile::UnnamedWhereSupported)
        code = writeUnnamed(folder, *target, bytes, name);
    if (!code)
        code = writeNamed(folder, *target, bytes, name);
    if (*code == 0 && ::rename(name.constData(), target->constData()) != 0) {
        code = errno;
        ::unlink(name.constData());
    }
    return *code == 0 ? QString() : reasonOf(*code);
}
