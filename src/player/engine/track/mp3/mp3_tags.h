#pragma once

#include "player/engine/track/mp3/mp3_bytes.h"

namespace mp3 {

// Where a file's audio frames lie: [begin, end).
struct ByteRange {
    qsizetype begin = 0;
    qsizetype end = 0;
};

// Stacked tags are walked no further than this at either end: a sound file
// holds one or two, and a hostile one millions, each a read.
inline constexpr int kMostTagsAtAnEnd = 64;

// What one walk over a file's tags finds: ID3v2 at the start (one or more,
// footer included), and ID3v1, APEv2, Lyrics3 v2 and an appended ID3v2 at the
// end, in any order. Only the tags' headers and footers are read.
struct TagLayout {
    ByteRange audio; // the file without its tags
    // An APEv2 header in front of the audio, or a footer at the end or in
    // front of an ID3v1 tag, whose size reaches outside the file or is too
    // close to 4 GiB to add its own header to.
    bool apeTagOverruns = false;
    // More than kMostTagsAtAnEnd tags at an end: `audio` begins or ends where
    // the walk stopped. No sound file is like this; the engine refuses it as
    // damaged, as it does an APEv2 tag that overruns.
    bool tooManyTags = false;
};
TagLayout walkTags(const TrackBytes& file);

} // namespace mp3
