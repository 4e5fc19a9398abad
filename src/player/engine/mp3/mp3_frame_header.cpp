/*
 * Turns the four header bytes of an MPEG audio frame into its version, layer, rates and length,
 * and works out frame sizes from them. parseFrameHeader rejects reserved values before any lookup,
 * which keeps the table indexes in range. The size functions divide by the sample rate, so they
 * need a header that parseFrameHeader has filled.
 */
#include "player/engine/mp3/mp3_frame_header.h"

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
    // Layers II and III share the last row outside MPEG-1.
    return layer == 1 ? 3 : 4;
}

int sampleRate(Version version, int index)
{
    // The lower versions use fractions of the MPEG-1 rates: index 0 gives 44100, 22050 or 11025.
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

// Layer I counts in four-byte slots; the rest in bytes.
int frameBytes(const FrameHeader& header)
{
    // Padding is added before the multiplication, so it adds a whole slot of four bytes.
    if (header.layer == 1)
        return (12 * header.bitrate / header.sampleRate + int(header.padded)) * 4;
    // An MPEG-1 layer III frame at 128 kbit/s and 44100 Hz has 1152 / 8 = 144, then 144 * 128000 /
    // 44100 = 417 bytes, or 418 padded.
    const int bytesPerSample = header.samples / 8;
    return bytesPerSample * header.bitrate / header.sampleRate + int(header.padded);
}

} // namespace

std::optional<FrameHeader> parseFrameHeader(const unsigned char* bytes)
{
    if (bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int versionBits = (bytes[1] >> 3) & 3;
    const int layerBits = (bytes[1] >> 1) & 3;
    const int bitrateIndex = bytes[2] >> 4;
    const int rateIndex = (bytes[2] >> 2) & 3;
    // Indexes 0 and 15 have no table entry, and rate index 3 would read past the sample rates.
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    FrameHeader header;
    header.version = versionBits == 3 ? Version::Mpeg1 : versionBits == 2 ? Version::Mpeg2 : Version::Mpeg25;
    header.layer = 4 - layerBits;
    header.bitrate = kBitrates[bitrateRow(header.version, header.layer)][bitrateIndex - 1] * 1000;
    header.sampleRate = sampleRate(header.version, rateIndex);
    header.padded = (bytes[2] >> 1) & 1;
    header.mono = (bytes[3] >> 6) == 3;
    header.samples = samplesPerFrame(header.version, header.layer);
    // Comes last because frameBytes reads the layer, bitrate, sample rate, padding and samples set
    // above.
    header.bytes = frameBytes(header);
    return header;
}

FrameSizes frameSizes(const FrameHeader& header)
{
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
    // Kept as a fraction: 417.96 where frameBytes gives 417 or 418.
    return double(header.samples) * header.bitrate / (8.0 * header.sampleRate);
}

bool sameStream(const FrameHeader& first, const FrameHeader& next)
{
    return first.version == next.version && first.layer == next.layer && first.sampleRate == next.sampleRate;
}

} // namespace mp3
