#include "platform/files/regular_file.h"

#include "platform/files/file_kind.h"
#include "platform/files/locale_bytes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool isRegular(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

int openRegular(const QByteArray& path)
{
    if (fileKindOf(path) != FileKind::Regular)
        return -1;
    // Non-blocking, so a FIFO put in its place since the check cannot hold us;
    // the second check then refuses it. A regular file ignores the flag.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 && !isRegular(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}
}

RegularFileReader::RegularFileReader(const QString& path)
    : fd_(openRegular(toLocaleBytes(path)))
{
}

RegularFileReader::~RegularFileReader()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<QByteArray> RegularFileReader::read(qsizetype maxBytes)
{
    if (fd_ < 0)
        return std::nullopt;
    QByteArray bytes(maxBytes, Qt::Uninitialized);
    ssize_t got = 0;
    do
        got = ::read(fd_, bytes.data(), static_cast<size_t>(maxBytes));
    while (got < 0 && errno == EINTR);
    if (got < 0)
        return std::nullopt;
    bytes.truncate(got);
    return bytes;
}
