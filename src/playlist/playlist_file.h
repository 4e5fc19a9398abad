#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <limits>

// The .mlt format: each entry's bytes in the locale's 8-bit encoding, then CR LF.
namespace playlist {
QByteArray writePlaylist(const QStringList& entries);

// A line ends at CR LF or at a lone LF; a CR not followed by LF is part of the
// entry. A last line without an ending is an entry; 0 bytes hold none.
// Reading stops once `limit` entries are found, so a hostile file costs no more.
QStringList readPlaylist(QByteArrayView bytes, int limit = std::numeric_limits<int>::max());
}
