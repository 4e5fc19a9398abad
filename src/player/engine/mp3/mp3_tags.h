#pragma once

#include "player/engine/mp3/mp3_bytes.h"

namespace mp3 {

// Where a file's audio frames lie: [begin, end).
struct ByteRange {
    qsizetype begin = 0;
    qsizetype end = 0;
};

// The file without its tags: ID3v2 at the start (one or more, footer included),
// and ID3v1, APEv2, Lyrics3 v2 and an appended ID3v2 at the end, in any order.
// Only the tags' headers and footers are read.
ByteRange audioRange(const Bytes& file);

// Whether an APEv2 tag claims more than the file can hold: a header in front
// of the audio, or a footer at the end or in front of an ID3v1 tag, whose size
// reaches outside the file or is too close to 4 GiB to add its own header to.
bool apeTagOverruns(const Bytes& file);

} // namespace mp3
