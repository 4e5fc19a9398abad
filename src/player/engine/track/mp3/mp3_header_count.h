#pragma once

#include "player/engine/track/mp3/mp3_frame_walk.h"
#include "player/engine/track/mp3/mp3_info_header.h"

namespace mp3 {

// Whether the encoder header's frame count agrees with the bytes behind its
// frame up to `audioEnd`: the count times the mean frame (from the header's
// byte count, else the header frame's bitrate) against what the file holds.
// A file cut short keeps its header, and a damaged count is any number; the
// frames are walked then.
bool headerCountFits(const InfoHeader& info, const Frame& headerFrame, qsizetype audioEnd);

} // namespace mp3
