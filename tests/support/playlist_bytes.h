#pragma once

#include <QByteArrayView>
#include <QStringList>

#include <limits>

// The playlist reader over a whole file's bytes at once, for the tests of the format.
namespace playlist {
inline constexpr int kNoLimit = std::numeric_limits<int>::max();

// The entries of `bytes`, as PlaylistReader gives them.
QStringList readPlaylist(QByteArrayView bytes, int limit = kNoLimit, int* leftOut = nullptr);
}
