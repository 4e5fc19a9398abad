#include "player/engine/cover_art_file.h"

#include "platform/files/file_uri.h"
#include "platform/files/locale_bytes.h"
#include "player/engine/cover_picture.h"

#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The player's own folder in the runtime folder, made private to the user.
// Empty when there is none, or what stands there is not a folder of the
// user's alone (a link is not followed).
struct Folder {
    QByteArray path;
    int descriptor = -1;
    Folder() = default;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
};

bool isPrivateFolder(int descriptor)
{
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
        && (status.st_mode & 077) == 0;
}

void openPlayersFolder(Folder& folder)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return;
    folder.path = toLocaleBytes(runtime) + "/tarnwick";
    if (::mkdir(folder.path.constData(), 0700) != 0 && errno != EEXIST)
        return;
    folder.descriptor = ::open(folder.path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder.descriptor >= 0 && !isPrivateFolder(folder.descriptor))
        ::close(std::exchange(folder.descriptor, -1));
}

QByteArray unguessableName(GstSample* picture)
{
    quint32 random[4];
    QRandomGenerator::system()->fillRange(random);
    const QByteArray bytes(reinterpret_cast<const char*>(random), sizeof random);
    return "cover-" + bytes.toHex() + toLocaleBytes(pictureSuffix(picture));
}

bool writeAll(int descriptor, const guint8* data, gsize size)
{
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= gsize(written);
    }
    return true;
}

// Memory by memory: a picture in several pieces is not joined into a copy first.
bool writeBuffer(int descriptor, GstBuffer* buffer)
{
    const guint pieces = gst_buffer_n_memory(buffer);
    for (guint index = 0; index < pieces; ++index) {
        GstMemory* memory = gst_buffer_peek_memory(buffer, index);
        GstMapInfo map;
        if (!gst_memory_map(memory, &map, GST_MAP_READ))
            return false;
        const bool written = writeAll(descriptor, map.data, map.size);
        gst_memory_unmap(memory, &map);
        if (!written)
            return false;
    }
    return true;
}

// A new file of the player's own: never one that stood there, nor a link.
QByteArray writeNewFile(const Folder& folder, GstSample* picture)
{
    const QByteArray name = unguessableName(picture);
    const int file = ::openat(folder.descriptor, name.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0)
        return {};
    const bool written = writeBuffer(file, gst_sample_get_buffer(picture));
    if (::close(file) != 0 || !written) {
        ::unlinkat(folder.descriptor, name.constData(), 0);
        return {};
    }
    return folder.path + '/' + name;
}

} // namespace

CoverArtFile::~CoverArtFile()
{
    withdraw();
}

QString CoverArtFile::show(GstSample* picture)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (withdrawn_)
        return {};
    // The new one first, so a desktop that follows the change never finds none.
    const QString next = picture ? write(picture) : QString();
    removeShown();
    shown_ = next;
    return next.isEmpty() ? QString() : fileUriOf(next);
}

void CoverArtFile::remove()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    removeShown();
}

void CoverArtFile::withdraw()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    withdrawn_ = true;
    removeShown();
}

QString CoverArtFile::write(GstSample* picture)
{
    Folder folder;
    openPlayersFolder(folder);
    if (folder.descriptor < 0)
        return {};
    return fromLocaleBytes(writeNewFile(folder, picture));
}

void CoverArtFile::removeShown()
{
    const QString shown = std::exchange(shown_, QString());
    if (!shown.isEmpty())
        ::unlink(toLocaleBytes(shown).constData());
}
