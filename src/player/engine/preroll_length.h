#pragma once

#include "player/engine/track/track_length.h"

#include <gst/gst.h>

class Pipeline;

// The best length known of a file that has just prerolled. An MP3's is read
// from its bytes: exact at once when its header's count agrees with the file
// or the file is short, else a guess that errs short (so a seek made on it
// stays inside the file) until the count ends.
struct TrackLength {
    GstClockTime duration = 0;
    bool counting = false;
};
TrackLength lengthAtPreroll(const Pipeline& pipeline, const LengthFacts& facts);
