#pragma once

#include "player/engine/track/mp3/mp3_bytes.h"

#include <QtGlobal>
#include <optional>

// A FLAC stream's length in samples. STREAMINFO's count when it gives one;
// else, as flacparse then only guesses, the end of the last frame, found in
// the file's tail (a bounded read) by its header's sample or frame number.
// Nothing when the metadata does not read, or no frame in the tail does.
struct FlacLength {
    quint64 samples = 0;
    int sampleRate = 0;
};
std::optional<FlacLength> flacLength(const TrackBytes& file);
