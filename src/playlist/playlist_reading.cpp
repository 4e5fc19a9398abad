#include "playlist/playlist_reading.h"

#include "playlist/playlist_file.h"

#include <QFile>

namespace playlist {

namespace {
constexpr qint64 ChunkBytes = 1 << 20;
// Twice a full list of the longest paths: more is a device or a runaway file,
// refused rather than read until memory runs out.
constexpr qint64 MaxBytes = qint64(256) << 20;

// Counts the entries that the lines ended in bytes[from..] will give.
class EntryCounter {
public:
    qsizetype count() const { return count_; }
    void addLinesEndedIn(const QByteArray& bytes, qsizetype from)
    {
        for (qsizetype lf = bytes.indexOf('\n', from); lf >= 0; lf = bytes.indexOf('\n', lf + 1)) {
            if (lineContentLength(bytes, lineStart_, lf) <= MaxEntryBytes)
                ++count_;
            lineStart_ = lf + 1;
        }
    }

private:
    qsizetype count_ = 0;
    qsizetype lineStart_ = 0;
};
}

std::optional<QByteArray> readPlaylistBytes(const QString& path, int entryLimit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes;
    EntryCounter entries;
    while (entries.count() < entryLimit) {
        const QByteArray chunk = file.read(ChunkBytes);
        if (file.error() != QFileDevice::NoError || bytes.size() + chunk.size() > MaxBytes)
            return std::nullopt;
        if (chunk.isEmpty())
            break;
        const qsizetype from = bytes.size();
        bytes += chunk;
        entries.addLinesEndedIn(bytes, from);
    }
    return bytes;
}

}
