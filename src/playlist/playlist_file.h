#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The .mlt format: each entry's bytes in the locale's 8-bit encoding, then CR LF.
namespace playlist {
inline constexpr qsizetype kMaxEntryBytes = 4095; // PATH_MAX less its NUL

QByteArray writePlaylist(const QStringList& entries);

// Splits a playlist file into entries as its bytes arrive, in pieces of any size.
// A line ends at CR LF, at a lone LF or at a lone CR; a last line without an
// ending is an entry; 0 bytes hold none. A byte-order mark at the very start of
// the file is not part of the first entry.
// A line longer than any path the system takes cannot name a file and is left
// out (counted in leftOut()), so a hostile file cannot flood the list with it;
// only the first kMaxEntryBytes of a line are ever kept.
// Once `limit` entries are in, the rest is ignored.
class PlaylistReader {
public:
    explicit PlaylistReader(int limit) : limit_(limit) {}
    void feed(QByteArrayView bytes);
    // The end of the file: its last line, if it has no ending.
    void finish();

    bool isFull() const { return entries_.size() >= limit_; }
    const QStringList& entries() const { return entries_; }
    int leftOut() const { return leftOut_; }

private:
    void feedLines(QByteArrayView bytes);
    void appendToLine(QByteArrayView bytes);
    void endLine();

    int limit_;
    QStringList entries_;
    int leftOut_ = 0;
    QByteArray start_;     // the first bytes, until they are known to be a mark or not
    bool pastStart_ = false;
    QByteArray line_;      // the unended line, while it is short enough to be kept
    qsizetype lineLength_ = 0;
    bool afterCarriageReturn_ = false; // an LF now completes a CR LF already ended
};

struct PlaylistFileContents {
    QStringList entries; // those read before a failure too
    int leftOut = 0;
    bool failed = false; // not a readable regular file, a read error, or too big
};
// Reads the file at `path` in chunks until `limit` entries are in or the file
// ends. The file is opened and closed within the call.
PlaylistFileContents readPlaylistFile(const QString& path, int limit);
}
