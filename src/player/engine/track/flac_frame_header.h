#pragma once

#include "player/engine/track/flac_header.h"

#include <QtGlobal>
#include <optional>

namespace flac {

// A frame header that reads, agrees with STREAMINFO and passes its CRC-8:
// the number of its first sample and how many it holds.
struct FrameHeader {
    quint64 firstSample = 0;
    quint32 blockSize = 0;
};
// `bytes` starts at a frame's sync code; `available` bytes may be read.
std::optional<FrameHeader> parseFrameHeader(const uchar* bytes, qsizetype available, const FlacStreamInfo& info);

} // namespace flac
