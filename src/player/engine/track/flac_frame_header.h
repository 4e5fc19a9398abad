#pragma once

#include <QtGlobal>
#include <optional>

namespace flac {

// What a frame's header is checked against.
struct StreamInfo {
    int minBlockSize = 0;
    int maxBlockSize = 0;
    // 0 where the encoder did not know.
    qsizetype maxFrameBytes = 0;
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
};

// A frame header that reads, agrees with STREAMINFO and passes its CRC-8:
// the number of its first sample and how many it holds.
struct FrameHeader {
    quint64 firstSample = 0;
    quint32 blockSize = 0;
};
// `bytes` starts at a frame's sync code; `available` bytes may be read.
std::optional<FrameHeader> parseFrameHeader(const uchar* bytes, qsizetype available, const StreamInfo& info);

} // namespace flac
