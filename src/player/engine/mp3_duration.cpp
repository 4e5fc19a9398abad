#include "player/engine/mp3_duration.h"

#include "player/engine/mp3/mp3_stream_length.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A regular file's bytes, mapped read-only for as long as the object lives.
// Opened without blocking, so a pipe or device given by mistake is not waited on.
class MappedFile {
public:
    explicit MappedFile(const QByteArray& localPath)
    {
        const int fd = ::open(localPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
            void* mapped = ::mmap(nullptr, size_t(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (mapped != MAP_FAILED) {
                data_ = mapped;
                size_ = size_t(status.st_size);
            }
        }
        ::close(fd);
    }
    ~MappedFile()
    {
        if (data_)
            ::munmap(data_, size_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    QByteArrayView bytes() const { return QByteArrayView(static_cast<const char*>(data_), qsizetype(size_)); }

private:
    void* data_ = nullptr;
    size_t size_ = 0;
};

} // namespace

GstClockTime mp3Duration(const QByteArray& localPath)
{
    const MappedFile file(localPath);
    const auto length = mp3::streamLength(file.bytes());
    if (!length || length->samples == 0)
        return GST_CLOCK_TIME_NONE;
    return gst_util_uint64_scale(length->samples, GST_SECOND, guint64(length->sampleRate));
}
