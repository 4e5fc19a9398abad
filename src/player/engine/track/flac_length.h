#pragma once

#include "player/engine/track/flac_header.h"
#include "player/engine/track/mp3/mp3_bytes.h"

#include <QtGlobal>
#include <optional>

// A FLAC stream's length in samples, as decoded: STREAMINFO's count, unless
// the file is cut short in its last frame; where STREAMINFO counts none (and
// flacparse only guesses), the end of the last frame, found in the file's
// tail (a bounded read) by its header's sample or frame number. Nothing when
// the metadata does not read to where the frames begin, or no frame in the
// tail does.
struct FlacLength {
    quint64 samples = 0;
    int sampleRate = 0;
};
std::optional<FlacLength> flacLength(const TrackBytes& file, const FlacMetadata& metadata);
