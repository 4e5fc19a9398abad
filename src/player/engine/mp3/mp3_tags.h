#pragma once

#include <QByteArrayView>

namespace mp3 {

// Where a file's audio frames lie: [begin, end).
struct ByteRange {
    qsizetype begin = 0;
    qsizetype end = 0;
};

// The file without its tags: ID3v2 at the start (one or more, footer included),
// and ID3v1, APEv2, Lyrics3 v2 and an appended ID3v2 at the end, in any order.
ByteRange audioRange(QByteArrayView file);

} // namespace mp3
