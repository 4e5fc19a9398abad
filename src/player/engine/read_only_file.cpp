/*
 * Opens a regular file once and serves reads at given offsets, bounded by the size taken at
 * opening. Without a descriptor the size stays 0 and reads come back empty.
 */
#include "player/engine/read_only_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ReadOnlyFile::ReadOnlyFile(const QByteArray& localPath)
{
    const int fd = ::open(localPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    size_ = qsizetype(status.st_size);
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

QByteArray ReadOnlyFile::read(qsizetype at, qsizetype count) const
{
    if (fd_ < 0 || at < 0 || at >= size_ || count <= 0)
        return {};
    QByteArray bytes(std::min(count, size_ - at), Qt::Uninitialized);
    qsizetype got = 0;
    // pread may return fewer bytes than asked, so it is repeated; an error or an early end keeps
    // what has arrived.
    while (got < bytes.size()) {
        const ssize_t done = ::pread(fd_, bytes.data() + got, size_t(bytes.size() - got), off_t(at + got));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            break;
        got += done;
    }
    // Cuts off the tail that was never filled.
    bytes.truncate(got);
    return bytes;
}
