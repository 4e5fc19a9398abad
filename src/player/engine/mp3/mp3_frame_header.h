#pragma once

#include <optional>

namespace mp3 {

enum class Version { Mpeg1, Mpeg2, Mpeg25 };

struct FrameHeader {
    Version version = Version::Mpeg1;
    int layer = 0;
    int bitrate = 0; // bits per second
    int sampleRate = 0;
    bool padded = false;
    bool mono = false;
    int bytes = 0; // the whole frame, header included
    int samples = 0; // per channel
};

// The four bytes at `bytes` as an MPEG audio frame header; nothing for a
// missing sync word, a reserved field or the free-format bitrate.
std::optional<FrameHeader> parseFrameHeader(const unsigned char* bytes);

// The smallest and the largest frame (padding included) a stream of `header`'s
// version, layer and sample rate can hold.
struct FrameSizes {
    int smallest = 0;
    int largest = 0;
};
FrameSizes frameSizes(const FrameHeader& header);

// The mean bytes of a frame at `header`'s bitrate, padding spread over the stream.
double meanFrameBytes(const FrameHeader& header);

// Whether `next` can follow `first` in one stream: a decoder does not change
// version, layer or sample rate mid-stream.
bool sameStream(const FrameHeader& first, const FrameHeader& next);

} // namespace mp3
