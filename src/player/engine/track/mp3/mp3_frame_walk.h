#pragma once

#include "player/engine/track/mp3/mp3_bytes.h"
#include "player/engine/track/mp3/mp3_frame_header.h"

#include <atomic>
#include <optional>

namespace mp3 {

struct Frame {
    qsizetype at = 0;
    FrameHeader header;
};

// Bytes are read in chunks of this size (and a frame's worth more).
inline constexpr qsizetype kChunkBytes = 1 << 20;

// The first frame at or after `from` and before `limit` whose sync word is
// confirmed: a frame of the same stream follows it, or the audio ends exactly
// behind it at `end` (random bytes often look like one header). Of `stream`
// when one is given.
std::optional<Frame> findFrame(const TrackBytes& file, qsizetype from, qsizetype limit, qsizetype end,
                               const FrameHeader* stream);

struct Walk {
    quint64 samples = 0;
    qsizetype next = 0; // where the walk stopped: at or after `stop`, or at the end of what was read
    bool cancelled = false;
};

// The samples of every whole frame of `first`'s stream that starts before
// `stop`, from `first` on, passing over garbage as a decoder would. The bytes
// up to `end` are read in chunks of `chunkBytes`, a frame across two chunks
// counted once, so the count is the same for any chunk size. A file that
// ends sooner than `end` (it shrank) is walked as far as it reaches. Gives up
// between two chunks once `cancelled` is set.
Walk walkFrames(const TrackBytes& file, const Frame& first, qsizetype stop, qsizetype end,
                qsizetype chunkBytes = kChunkBytes, const std::atomic<bool>* cancelled = nullptr);

} // namespace mp3
