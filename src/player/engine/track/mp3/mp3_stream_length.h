#pragma once

#include "player/engine/track/mp3/mp3_bytes.h"
#include "player/engine/track/mp3/mp3_frame_walk.h"
#include "player/engine/track/mp3/mp3_info_header.h"
#include "player/engine/track/mp3/mp3_tags.h"

#include <atomic>
#include <optional>

namespace mp3 {

struct StreamLength {
    quint64 samples = 0; // per channel
    int sampleRate = 0;
};

// What the tags and the start of the audio tell, read in a few small pieces.
struct StreamStart {
    ByteRange audio;
    Frame first; // the first frame that holds audio
    std::optional<InfoHeader> info;
    // The encoder header's count, less its delay and padding, when it agrees
    // with the bytes the file holds: the length, exact to the frame.
    std::optional<StreamLength> counted;
};

// The first frame is looked for this far into the audio (past the tags).
inline constexpr qsizetype kHeadBytes = 256 << 10;

// The start of the stream in `audio`, the range walkTags found. Nothing when
// no two consecutive frames start the audio.
std::optional<StreamStart> streamStart(const TrackBytes& file, const ByteRange& audio);

// The length from every frame, walked in chunks of `chunkBytes`. Nothing when
// cancelled.
std::optional<StreamLength> walkedLength(const TrackBytes& file, const StreamStart& start,
                                         qsizetype chunkBytes = kChunkBytes,
                                         const std::atomic<bool>* cancelled = nullptr);

// What is known without reading the whole file: the header's count; else the
// frames of the first kHeadBytes, exact when they are the whole audio, else
// scaled to the audio's bytes. `least` is what the file holds at the least:
// the frames walked, and the rest as if every frame were of the largest size
// its stream allows.
struct LengthAtOnce {
    StreamLength length;
    bool exact = false;
    quint64 leastSamples = 0;
};
LengthAtOnce lengthAtOnce(const TrackBytes& file, const StreamStart& start);

// The length of the MPEG audio stream in a file, exact to the frame: from a
// Xing/VBRI header's frame count that agrees with the bytes the file holds,
// less the encoder delay and padding that a LAME tag names; else by walking
// the frame headers (even at a constant bitrate each frame's padding bit must
// be read), trimmed as the header says when the walk meets every frame it
// counts, and of the delay at the start when not. Tags at either end are
// skipped, and garbage between frames is passed over as a decoder would.
// Nothing when no two consecutive frames are found.
std::optional<StreamLength> streamLength(const TrackBytes& file, qsizetype chunkBytes = kChunkBytes);

} // namespace mp3
