/*
 * Turns the four bytes of an MPEG audio header into stream properties and a frame length in bytes.
 * Both parsers share one field check and differ in where the length comes from: the bitrate table
 * for indexed frames, the caller's measured distance for free-format ones. That measured length
 * travels in the header itself, so the size and stream comparisons below can tell the two kinds
 * apart by its being above zero.
 */
#include "player/engine/track/mp3/mp3_frame_header.h"

namespace mp3 {
namespace {

// kbit/s by bitrate index 1..14, for MPEG-1 layers I-III and MPEG-2/2.5 layers I and II/III.
constexpr int kBitrates[5][14] = {
    {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
constexpr int kMpeg1SampleRates[3] = {44100, 48000, 32000};

int bitrateRow(Version version, int layer)
{
    if (version == Version::Mpeg1)
        return layer - 1;
    return layer == 1 ? 3 : 4;
}

int sampleRate(Version version, int index)
{
    // The index must be 0 to 2; parseFields turns away 3 before calling here.
    const int rate = kMpeg1SampleRates[index];
    switch (version) {
    case Version::Mpeg1:
        return rate;
    case Version::Mpeg2:
        return rate / 2;
    case Version::Mpeg25:
        return rate / 4;
    }
    return 0;
}

int samplesPerFrame(Version version, int layer)
{
    if (layer == 1)
        return 384;
    return layer == 3 && version != Version::Mpeg1 ? 576 : 1152;
}

// Layer III at 128 kbit/s and 44100 Hz: 1152 / 8 = 144, and 144 * 128000 / 44100 truncates to 417
// bytes, or 418 padded.
int frameBytes(const FrameHeader& header)
{
    const int padding = header.padded ? paddingBytes(header) : 0;
    if (header.freeFormatBytes > 0)
        return header.freeFormatBytes + padding;
    if (header.layer == 1)
        return 12 * header.bitrate / header.sampleRate * 4 + padding;
    const int bytesPerSample = header.samples / 8;
    return bytesPerSample * header.bitrate / header.sampleRate + padding;
}

constexpr int kFreeFormatIndex = 0;

int bitrateIndexOf(const unsigned char* bytes)
{
    return bytes[2] >> 4;
}

// Every field but the bitrate and the frame's length.
std::optional<FrameHeader> parseFields(const unsigned char* bytes)
{
    if (bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int versionBits = (bytes[1] >> 3) & 3;
    const int layerBits = (bytes[1] >> 1) & 3;
    const int rateIndex = (bytes[2] >> 2) & 3;
    if (versionBits == 1 || layerBits == 0 || bitrateIndexOf(bytes) == 15 || rateIndex == 3)
        return std::nullopt;
    FrameHeader header;
    header.version = versionBits == 3 ? Version::Mpeg1 : versionBits == 2 ? Version::Mpeg2 : Version::Mpeg25;
    header.layer = 4 - layerBits;
    header.sampleRate = sampleRate(header.version, rateIndex);
    header.padded = (bytes[2] >> 1) & 1;
    header.mono = (bytes[3] >> 6) == 3;
    header.samples = samplesPerFrame(header.version, header.layer);
    return header;
}

} // namespace

int paddingBytes(const FrameHeader& header)
{
    return header.layer == 1 ? 4 : 1;
}

std::optional<FrameHeader> parseFrameHeader(const unsigned char* bytes)
{
    auto header = parseFields(bytes);
    const int bitrateIndex = bitrateIndexOf(bytes);
    if (!header || bitrateIndex == kFreeFormatIndex)
        return std::nullopt;
    // Index 0 has returned above and parseFields refuses 15, so the column stays within 0 to 13.
    header->bitrate = kBitrates[bitrateRow(header->version, header->layer)][bitrateIndex - 1] * 1000;
    header->bytes = frameBytes(*header);
    return header;
}

std::optional<FrameHeader> parseFreeFormatHeader(const unsigned char* bytes, int unpaddedBytes)
{
    auto header = parseFields(bytes);
    if (!header || bitrateIndexOf(bytes) != kFreeFormatIndex || unpaddedBytes <= 0)
        return std::nullopt;
    // Set before frameBytes runs, which takes this length instead of computing one from the
    // bitrate.
    header->freeFormatBytes = unpaddedBytes;
    // Rounded up, so the mean frame is not below the unpadded one.
    const long long bits = static_cast<long long>(unpaddedBytes) * 8 * header->sampleRate;
    // With 1000 bytes, 1152 samples and 48000 Hz this gives 333334, where truncation would give
    // 333333 and a mean just under 1000.
    header->bitrate = int((bits + header->samples - 1) / header->samples);
    header->bytes = frameBytes(*header);
    return header;
}

bool sameFreeFormatHeader(const unsigned char* first, const unsigned char* next)
{
    // The fourth byte is not compared at all, so the channel mode may differ between the two
    // frames.
    constexpr unsigned char kPaddingAndPrivate = 0x03;
    return next[0] == first[0] && next[1] == first[1]
        && (next[2] & ~kPaddingAndPrivate) == (first[2] & ~kPaddingAndPrivate);
}

FrameSizes frameSizes(const FrameHeader& header)
{
    if (header.freeFormatBytes > 0)
        return {header.freeFormatBytes, header.freeFormatBytes + paddingBytes(header)};
    const int* bitrates = kBitrates[bitrateRow(header.version, header.layer)];
    FrameHeader smallest = header;
    smallest.bitrate = bitrates[0] * 1000;
    smallest.padded = false;
    FrameHeader largest = header;
    largest.bitrate = bitrates[13] * 1000;
    largest.padded = true;
    return {frameBytes(smallest), frameBytes(largest)};
}

double meanFrameBytes(const FrameHeader& header)
{
    // Floating point keeps the fraction frameBytes drops: about 417.96 rather than 417 for 128
    // kbit/s at 44100 Hz.
    return double(header.samples) * header.bitrate / (8.0 * header.sampleRate);
}

bool sameStream(const FrameHeader& first, const FrameHeader& next)
{
    // Bitrate is left out, so frames of a variable-bitrate stream still match.
    return first.version == next.version && first.layer == next.layer && first.sampleRate == next.sampleRate
        && first.freeFormatBytes == next.freeFormatBytes;
}

} // namespace mp3
