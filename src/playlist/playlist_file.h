#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

// The .mlt format: each entry's bytes in the locale's 8-bit encoding, then CR LF.
namespace playlist {
QByteArray writePlaylist(const QStringList& entries);

// A line ends at CR LF or at a lone LF; a CR not followed by LF is part of the
// entry. A last line without an ending is an entry; 0 bytes hold none.
// A line longer than any path the system takes cannot name a file and is left
// out (counted in `leftOut`), so a hostile file cannot flood the list with it.
// Reading stops once `limit` entries are found, so a hostile file costs no more.
inline constexpr qsizetype kMaxEntryBytes = 4095; // PATH_MAX less its NUL
QStringList readPlaylist(QByteArrayView bytes, int limit = std::numeric_limits<int>::max(),
                         int* leftOut = nullptr);

// The bytes of a playlist file up to the end of the line of its `entryLimit`-th
// entry (all of it if it has fewer), or nothing when it cannot be opened or
// read. The file is opened and closed within the call.
std::optional<QByteArray> readPlaylistBytes(const QString& path, int entryLimit);
}
