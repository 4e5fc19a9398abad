#include "platform/file_replace.h"

#include "platform/locale_bytes.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kCreateAttempts = 16;

QString reasonOf(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : path.left(slash + 1);
}

// A short hidden name beside the target, so a long target name still fits.
int createTemporary(const QByteArray& folder, QByteArray& name)
{
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        name = folder + ".mlt-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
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
}

QString replaceFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = toLocaleBytes(path);
    // The system would end the name at a NUL and write to another file.
    if (target.contains('\0'))
        return reasonOf(EINVAL);
    QByteArray temporary;
    const int fd = createTemporary(folderOf(target), temporary);
    if (fd < 0)
        return reasonOf(errno);
    keepModeOf(target, fd);
    const bool written = writeAll(fd, bytes);
    int code = written ? 0 : errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        code = errno;
    if (code == 0)
        return {};
    ::unlink(temporary.constData());
    return reasonOf(code);
}
