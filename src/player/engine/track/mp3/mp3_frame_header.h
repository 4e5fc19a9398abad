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
    // A free-format stream's frame without padding; 0 when the header's
    // bitrate index gives the length.
    int freeFormatBytes = 0;
};

// The four bytes at `bytes` as an MPEG audio frame header; nothing for a
// missing sync word, a reserved field or the free-format bitrate.
std::optional<FrameHeader> parseFrameHeader(const unsigned char* bytes);

// The four bytes at `bytes` as a free-format header (bitrate index 0), in a
// stream whose frames are `unpaddedBytes` long without padding: the header
// does not say, the distance between two frames does. Its bitrate is the one
// whose mean frame is that long. Nothing for any other header.
std::optional<FrameHeader> parseFreeFormatHeader(const unsigned char* bytes, int unpaddedBytes);

// Whether the free-format header at `next` is that of a frame after the one
// at `first` in the same stream: equal but for the padding and private bits.
bool sameFreeFormatHeader(const unsigned char* first, const unsigned char* next);

// What the padding bit adds to a frame: a four-byte slot in layer I, a byte in the others.
int paddingBytes(const FrameHeader& header);

// The smallest and the largest frame (padding included) a stream of `header`'s
// version, layer and sample rate can hold; a free-format one holds its own.
struct FrameSizes {
    int smallest = 0;
    int largest = 0;
};
FrameSizes frameSizes(const FrameHeader& header);

// The mean bytes of a frame at `header`'s bitrate, padding spread over the stream.
double meanFrameBytes(const FrameHeader& header);

// Whether `next` can follow `first` in one stream: a decoder does not change
// version, layer, sample rate or free-format frame length mid-stream.
bool sameStream(const FrameHeader& first, const FrameHeader& next);

} // namespace mp3
