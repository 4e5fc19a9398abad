#include "playlist/playlist_reading.h"

#include <QFile>

namespace playlist {

namespace {
constexpr qint64 ChunkBytes = 1 << 20;
// Beyond this a file cannot be a playlist of at most 32767 paths: a device or
// a runaway file, refused rather than read until memory runs out.
constexpr qint64 MaxBytes = qint64(1) << 30;
}

std::optional<QByteArray> readPlaylistBytes(const QString& path, int lineLimit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes;
    qsizetype lineEnds = 0;
    while (lineEnds < lineLimit) {
        const QByteArray chunk = file.read(ChunkBytes);
        if (file.error() != QFileDevice::NoError || bytes.size() + chunk.size() > MaxBytes)
            return std::nullopt;
        if (chunk.isEmpty())
            break;
        bytes += chunk;
        lineEnds += chunk.count('\n');
    }
    return bytes;
}

}
