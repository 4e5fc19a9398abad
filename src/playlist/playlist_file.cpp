/*
 * Turns entries into playlist bytes and back. Reading pulls chunks from the file into a
 * PlaylistReader, which first settles whether the file starts with a byte-order mark, then cuts
 * lines and decodes each one when its end arrives. The reader's state carries over between chunks,
 * so a mark, a line or a CR LF may be split anywhere. finish() has to follow the last feed(), or
 * an unended last line is lost.
 */
#include "playlist/playlist_file.h"

#include "platform/files/locale_bytes.h"
#include "platform/files/regular_file.h"

#include <algorithm>

namespace playlist {

namespace {
constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");
constexpr qsizetype kChunkBytes = 1 << 20;
// Twice a full list of the longest paths: a file that has not filled the list by
// then is a runaway, and reading stops rather than going on for ever.
constexpr qint64 kMaxBytes = qint64(256) << 20;

bool isLineEnd(char byte)
{
    return byte == kCarriageReturn || byte == kLineFeed;
}
}

QByteArray writePlaylist(const QStringList& entries)
{
    QByteArray bytes;
    // The reader drops a mark at the start of the file, so a first entry that
    // begins with one gets another in front to come back whole.
    if (!entries.isEmpty() && entries.constFirst().startsWith(QChar(0xFEFF)))
        bytes += kByteOrderMark;
    for (const QString& entry : entries) {
        bytes += toLocaleBytes(entry);
        bytes += kCarriageReturn;
        bytes += kLineFeed;
    }
    return bytes;
}

void PlaylistReader::feed(QByteArrayView bytes)
{
    if (!pastStart_) {
        const qsizetype taken = std::min(kByteOrderMark.size() - start_.size(), bytes.size());
        start_ += bytes.first(taken);
        bytes = bytes.sliced(taken);
        // A lone EF could still become a mark, so it waits for more; EF 41 cannot, so both bytes
        // go on as text.
        if (kByteOrderMark.startsWith(start_) && start_.size() < kByteOrderMark.size())
            return;
        pastStart_ = true;
        if (start_ != kByteOrderMark)
            feedLines(start_);
        start_.clear();
    }
    feedLines(bytes);
}

void PlaylistReader::finish()
{
    // A file that ends after EF or EF BB never completed a mark, so those bytes are text.
    if (!pastStart_) {
        pastStart_ = true;
        feedLines(start_);
    }
    // Tests the length and not line_, which is empty for an overlong line that must still be
    // counted.
    if (lineLength_ > 0)
        endLine();
}

void PlaylistReader::feedLines(QByteArrayView bytes)
{
    const char* at = bytes.begin();
    while (at != bytes.end() && !isFull()) {
        // "A\r" followed by a chunk "\nB" gives A and B, with no empty entry between them.
        if (afterCarriageReturn_ && *at == kLineFeed) {
            afterCarriageReturn_ = false;
            ++at;
            continue;
        }
        afterCarriageReturn_ = false;
        const char* end = std::find_if(at, bytes.end(), isLineEnd);
        appendToLine(QByteArrayView(at, end));
        if (end == bytes.end())
            return;
        afterCarriageReturn_ = *end == kCarriageReturn;
        endLine();
        at = end + 1;
    }
}

void PlaylistReader::appendToLine(QByteArrayView bytes)
{
    // The length keeps growing after the bytes are dropped, so later pieces cannot make an
    // overlong line look short again.
    lineLength_ += bytes.size();
    if (lineLength_ <= kMaxEntryBytes)
        line_ += bytes;
    else
        line_.clear();
}

void PlaylistReader::endLine()
{
    // A blank line has length 0 and becomes an empty entry.
    if (lineLength_ > kMaxEntryBytes)
        ++leftOut_;
    else
        entries_.append(fromLocaleBytes(line_));
    line_.clear();
    lineLength_ = 0;
}

PlaylistFileContents readPlaylistFile(const QString& path, int limit)
{
    RegularFileReader file(path);
    PlaylistReader reader(limit);
    bool failed = !file.isOpen();
    qint64 total = 0;
    while (!failed && !reader.isFull()) {
        const std::optional<QByteArray> chunk = file.read(kChunkBytes);
        total += chunk ? chunk->size() : 0;
        failed = !chunk || total > kMaxBytes;
        if (failed)
            break;
        if (chunk->isEmpty()) {
            // Reached only at the end of the file; after a failure, a partly read line is not
            // added.
            reader.finish();
            break;
        }
        reader.feed(*chunk);
    }
    return {reader.entries(), reader.leftOut(), failed};
}

}
