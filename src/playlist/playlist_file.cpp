#include "playlist/playlist_file.h"

#include "platform/locale_bytes.h"

#include <QFile>

namespace playlist {

namespace {
constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr qint64 kChunkBytes = 1 << 20;
// Twice a full list of the longest paths: more is a device or a runaway file,
// refused rather than read until memory runs out.
constexpr qint64 kMaxBytes = qint64(256) << 20;

// The bytes of the line from `lineStart` to the LF at `lf` (or the end), less a CR before that LF.
qsizetype lineContentLength(QByteArrayView bytes, qsizetype lineStart, qsizetype lf)
{
    if (lf < 0)
        return bytes.size() - lineStart;
    return lf > lineStart && bytes[lf - 1] == kCarriageReturn ? lf - 1 - lineStart : lf - lineStart;
}

// Counts the entries that the lines ended in bytes[from..] will give.
class EntryCounter {
public:
    qsizetype count() const { return count_; }
    void addLinesEndedIn(const QByteArray& bytes, qsizetype from)
    {
        for (qsizetype lf = bytes.indexOf(kLineFeed, from); lf >= 0; lf = bytes.indexOf(kLineFeed, lf + 1)) {
            if (lineContentLength(bytes, lineStart_, lf) <= kMaxEntryBytes)
                ++count_;
            lineStart_ = lf + 1;
        }
    }

private:
    qsizetype count_ = 0;
    qsizetype lineStart_ = 0;
};
}

QByteArray writePlaylist(const QStringList& entries)
{
    QByteArray bytes;
    for (const QString& entry : entries) {
        bytes += toLocaleBytes(entry);
        bytes += kCarriageReturn;
        bytes += kLineFeed;
    }
    return bytes;
}

QStringList readPlaylist(QByteArrayView bytes, int limit, int* leftOut)
{
    QStringList entries;
    int tooLong = 0;
    qsizetype lineStart = 0;
    while (lineStart < bytes.size() && entries.size() < limit) {
        const qsizetype lf = bytes.indexOf(kLineFeed, lineStart);
        const qsizetype length = lineContentLength(bytes, lineStart, lf);
        if (length > kMaxEntryBytes)
            ++tooLong;
        else
            entries.append(fromLocaleBytes(bytes.sliced(lineStart, length)));
        lineStart = lf < 0 ? bytes.size() : lf + 1;
    }
    if (leftOut)
        *leftOut = tooLong;
    return entries;
}

std::optional<QByteArray> readPlaylistBytes(const QString& path, int entryLimit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes;
    EntryCounter entries;
    while (entries.count() < entryLimit) {
        const QByteArray chunk = file.read(kChunkBytes);
        if (file.error() != QFileDevice::NoError || bytes.size() + chunk.size() > kMaxBytes)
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
