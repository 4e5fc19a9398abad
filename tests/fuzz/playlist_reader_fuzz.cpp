// libFuzzer target for the playlist reader (scripts/fuzz builds and runs it):
// the reader's rules for any bytes (playlistRoundTripFault), and the bytes
// written to a real file and read back through readPlaylistFile, as the
// player loads a list, with and without a limit, give what the rules give.
#include "playlist/playlist_file.h"
#include "support/playlist_bytes.h"
#include "support/playlist_round_trip.h"

#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

QString fileReadFault(const QString& path, QByteArrayView bytes, int limit)
{
    const playlist::PlaylistFileContents read = playlist::readPlaylistFile(path, limit);
    int leftOut = 0;
    const QStringList entries = playlist::readPlaylist(bytes, limit, &leftOut);
    if (read.failed)
        return QStringLiteral("a regular file of %1 bytes did not read").arg(bytes.size());
    if (read.entries != entries || read.leftOut != leftOut)
        return QStringLiteral("read from a file with a limit of %1, the entries differ").arg(limit);
    return {};
}

QString playlistFileFault(QByteArrayView bytes, int limit)
{
    const QString path = QStringLiteral("playlist-input-%1.mlt").arg(::getpid());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes.data(), bytes.size()) != bytes.size())
        return QStringLiteral("cannot write ") + path;
    file.close();
    QString fault = fileReadFault(path, bytes, playlist::kNoLimit);
    if (fault.isEmpty())
        fault = fileReadFault(path, bytes, limit);
    QFile::remove(path);
    return fault;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = size == 0 ? 0 : data[size / 2] % (bytes.size() + 1);
    const int limit = size == 0 ? 1 : 1 + data[0] % 16;
    QString fault = playlistRoundTripFault(bytes, split);
    if (fault.isEmpty())
        fault = playlistFileFault(bytes, limit);
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(fault));
        std::abort();
    }
    return 0;
}
