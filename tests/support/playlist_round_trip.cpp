/*
 * Checks the playlist reader and writer against each other. One reading of the whole input gives
 * the reference entries and left-out count; the later steps are compared with it, and the first
 * mismatch is returned. The input need not come back byte for byte: only the two writings are
 * compared as bytes.
 */
#include "support/playlist_round_trip.h"

#include "platform/files/locale_bytes.h"
#include "playlist/playlist_file.h"
#include "support/playlist_bytes.h"

namespace {
QString faultInEntries(const QStringList& entries)
{
    for (const QString& entry : entries) {
        if (entry.contains(QLatin1Char('\r')) || entry.contains(QLatin1Char('\n')))
            return QStringLiteral("an entry holds a line end");
        // The limit counts bytes, not characters: in a UTF-8 locale "é" counts as two.
        if (toLocaleBytes(entry).size() > playlist::kMaxEntryBytes)
            return QStringLiteral("an entry is longer than any path");
    }
    return {};
}
}

QString playlistRoundTripFault(QByteArrayView bytes, qsizetype split)
{
    int leftOut = 0;
    const QStringList entries = playlist::readPlaylist(bytes, playlist::kNoLimit, &leftOut);
    if (const QString fault = faultInEntries(entries); !fault.isEmpty())
        return fault;

    playlist::PlaylistReader pieces(playlist::kNoLimit);
    // split must lie between 0 and the size of the input; at either end one piece is empty.
    pieces.feed(bytes.first(split));
    pieces.feed(bytes.sliced(split));
    pieces.finish();
    if (pieces.entries() != entries || pieces.leftOut() != leftOut)
        return QStringLiteral("reading in two pieces split at %1 differs from reading the whole").arg(split);

    const QByteArray written = playlist::writePlaylist(entries);
    int leftOutAgain = 0;
    const QStringList again = playlist::readPlaylist(written, playlist::kNoLimit, &leftOutAgain);
    if (again != entries || leftOutAgain != 0)
        return QStringLiteral("the written entries read back differently");
    if (playlist::writePlaylist(again) != written)
        return QStringLiteral("writing the entries again gave other bytes");
    return {};
}
