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

bool isPrivateFolder(int descriptor)
{
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
        && (status.st_mode & 077) == 0;
}

// The player's own folder in the runtime folder, made private to the user;
// -1 when there is none, or what stands there is not a folder of the user's
// alone (a link is not followed).
int openPlayersFolder(QByteArray& path)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return -1;
    path = toLocaleBytes(runtime) + "/tarnwick";
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return -1;
    const int folder = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0 && !isPrivateFolder(folder)) {
        ::close(folder);
        return -1;
    }
    return folder;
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
QByteArray writeNewFile(int folder, GstSample* picture)
{
    const QByteArray name = unguessableName(picture);
    const int file = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0)
        return {};
    const bool written = writeBuffer(file, gst_sample_get_buffer(picture));
    if (::close(file) != 0 || !written) {
        ::unlinkat(folder, name.constData(), 0);
        return {};
    }
    return name;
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
    Written next = picture ? write(picture) : Written{};
    removeShown();
    shown_ = std::move(next);
    return shown_.name.isEmpty() ? QString() : fileUriOf(fromLocaleBytes(shown_.folderPath + '/' + shown_.name));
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

CoverArtFile::Written CoverArtFile::write(GstSample* picture)
{
    Written written;
    written.folder = openPlayersFolder(written.folderPath);
    if (written.folder >= 0)
        written.name = writeNewFile(written.folder, picture);
    if (written.name.isEmpty() && written.folder >= 0)
        ::close(std::exchange(written.folder, -1));
    return written;
}

// From the folder it was made in, whatever its name leads to by now.
void CoverArtFile::removeShown()
{
    Written shown = std::exchange(shown_, Written{});
    if (shown.folder < 0)
        return;
    ::unlinkat(shown.folder, shown.name.constData(), 0);
    ::close(shown.folder);
}
