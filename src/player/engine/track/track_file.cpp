/*
 * Opens a track once and hands out its bytes by offset. The constructor ends either with a
 * descriptor on a regular file and its size, or with fd_ still -1 and a sentence for the user in
 * refusal_. Reads give their own offset and leave no position behind, so they can come in any
 * order.
 */
#include "player/engine/track/track_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString kindRefusal(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("It is a folder, not a file.");
    return QStringLiteral("It is not a regular file but a pipe, device or socket.");
}

QString openRefusal(int error)
{
    // Worded as GStreamer's errors are told.
    if (error == ENOENT)
        return missingFileText();
    // What a socket answers.
    if (error == ENXIO)
        return kindRefusal(S_IFSOCK);
    return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
}

} // namespace

TrackFile::TrackFile(const QByteArray& localPath)
{
    // A name holding NUL would be cut short and open another file.
    if (localPath.contains('\0')) {
        refusal_ = QStringLiteral("The name holds a NUL character.");
        return;
    }
    // O_NOCTTY keeps a terminal opened by mistake from becoming the process's own, and O_CLOEXEC
    // keeps the descriptor out of programs it starts.
    const int fd = ::open(localPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        refusal_ = openRefusal(errno);
        return;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        refusal_ = kindRefusal(status.st_mode);
        ::close(fd);
        return;
    }
    // Set only past the checks: a refused file's descriptor is closed above, and the destructor
    // then finds -1 and closes nothing.
    fd_ = fd;
    size_ = qsizetype(status.st_size);
}

TrackFile::~TrackFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// The descriptor's own file, opened again through /proc: the same inode,
// even once the name has gone or leads elsewhere.
QByteArray TrackFile::procPath() const
{
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd_);
}

QByteArray TrackFile::uri() const
{
    return QByteArrayLiteral("file://") + procPath();
}

QByteArray TrackFile::read(qsizetype at, qsizetype count) const
{
    if (fd_ < 0 || at < 0 || at >= size_ || count <= 0)
        return {};
    // Cut at the size noted on opening: with size_ 100, read(90, 20) asks for 10 bytes.
    QByteArray bytes(std::min(count, size_ - at), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t done = ::pread(fd_, bytes.data() + got, size_t(bytes.size() - got), off_t(at + got));
        if (done < 0 && errno == EINTR)
            continue;
        // Zero means the file now ends earlier than size_ says; on an error too, the bytes already
        // read are still returned.
        if (done <= 0)
            break;
        got += done;
    }
    bytes.truncate(got);
    return bytes;
}

QString missingFileText()
{
    return QStringLiteral("The file is not there: it may have been moved, renamed or deleted.");
}
