/*
 * Decides whether some bytes start a FLAC frame header that agrees with the file's STREAMINFO, and
 * gives the frame's first sample and block size. The fixed first four bytes are checked, then
 * helpers read the coded number, block size and sample rate in stream order, each moving `at` past
 * what it read. That leaves `at` on the CRC byte, which must match all before it. Sync bits also
 * turn up by chance in audio data, hence so many checks.
 */
#include "player/engine/track/flac_frame_header.h"

#include <algorithm>

namespace flac {
namespace {

// Four fixed bytes, up to 7 for the number, 2 for the block size, 2 for the rate and 1 for the
// CRC.
constexpr qsizetype kLongestHeader = 16;

quint8 crc8(const uchar* bytes, qsizetype count)
{
    quint8 crc = 0;
    for (qsizetype i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = quint8((crc & 0x80) ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}

// The frame or sample number, coded as UTF-8 extended to 36 bits.
std::optional<quint64> codedNumber(const uchar* bytes, qsizetype available, qsizetype& at)
{
    const uchar lead = bytes[at++];
    int following = 0;
    quint64 number = lead;
    // The lead's set bits after the top one count the bytes that follow. 0xC4 0x80 has one: 4 from
    // the lead, shifted by 6, gives 256. A lead of 0x80 or 0xFF is refused.
    if (lead >= 0x80) {
        while (following < 7 && (lead & (0x40 >> following)))
            ++following;
        if (following == 0 || following > 6)
            return std::nullopt;
        number = lead & (0x3F >> following);
    }
    for (int i = 0; i < following; ++i, ++at) {
        if (at >= available || (bytes[at] & 0xC0) != 0x80)
            return std::nullopt;
        number = (number << 6) | (bytes[at] & 0x3F);
    }
    return number;
}

// Codes 2 to 5 give 576 to 4608 and 8 to 15 give 256 to 32768; 6 and 7 read the size less one from
// the header's end.
std::optional<quint32> blockSize(int code, const uchar* bytes, qsizetype& at)
{
    if (code == 0)
        return std::nullopt;
    if (code == 1)
        return 192;
    if (code <= 5)
        return 576u << (code - 2);
    if (code == 6)
        return quint32(bytes[at++]) + 1;
    if (code == 7) {
        const quint32 size = (quint32(bytes[at]) << 8 | bytes[at + 1]) + 1;
        at += 2;
        return size;
    }
    return 256u << (code - 8);
}

// 0 where the header defers to STREAMINFO; -1 where it reads wrong.
int sampleRate(int code, const uchar* bytes, qsizetype& at)
{
    static constexpr int kRates[] = {0, 88200, 176400, 192000, 8000, 16000, 22050, 24000,
                                     32000, 44100, 48000, 96000};
    if (code < 12)
        return kRates[code];
    if (code == 12)
        return bytes[at++] * 1000;
    if (code == 15)
        return -1;
    const int value = bytes[at] << 8 | bytes[at + 1];
    at += 2;
    // Code 14 counts tens of hertz: 4410 means 44100.
    return code == 13 ? value : value * 10;
}

bool channelsAgree(int assignment, int channels)
{
    if (assignment < 8)
        return assignment + 1 == channels;
    // Assignments 8 to 10 are the stereo modes with a side channel, so they need two channels;
    // higher ones are reserved.
    return assignment <= 10 && channels == 2;
}

bool bitsAgree(int code, int bitsPerSample)
{
    // Code 0 defers to STREAMINFO and agrees with any depth; the reserved code 3 matches none.
    static constexpr int kBits[] = {0, 8, 12, -1, 16, 20, 24, 32};
    return kBits[code] == 0 || kBits[code] == bitsPerSample;
}

} // namespace

std::optional<FrameHeader> parseFrameHeader(const uchar* from, qsizetype available, const FlacStreamInfo& info)
{
    // Read as if followed by zeros, so a header cut by the end needs no check at every byte.
    uchar bytes[kLongestHeader] = {};
    std::copy_n(from, std::min(available, kLongestHeader), bytes);
    // Six bytes is the shortest header. The mask leaves out the lowest bit, which tells fixed from
    // variable blocks, so 0xF8 and 0xF9 both pass.
    if (available < 6 || bytes[0] != 0xFF || (bytes[1] & 0xFE) != 0xF8)
        return std::nullopt;
    const bool variableBlocks = bytes[1] & 0x01;
    if (!channelsAgree(bytes[3] >> 4, info.channels) || !bitsAgree((bytes[3] >> 1) & 0x7, info.bitsPerSample)
        || (bytes[3] & 0x01))
        return std::nullopt;
    qsizetype at = 4;
    const auto number = codedNumber(bytes, kLongestHeader, at);
    if (!number || (!variableBlocks && *number >= (quint64(1) << 31)))
        return std::nullopt;
    const auto size = blockSize(bytes[2] >> 4, bytes, at);
    // Must follow blockSize, whose extra bytes come first.
    const int rate = sampleRate(bytes[2] & 0x0F, bytes, at);
    if (!size || *size > quint32(info.maxBlockSize) || rate < 0 || (rate != 0 && rate != int(info.sampleRate)))
        return std::nullopt;
    // A header that runs into the zero padding is refused here, before its CRC is compared.
    if (at >= available || crc8(bytes, at) != bytes[at])
        return std::nullopt;
    // Fixed blocks number frames, not samples: frame 3 at 4096 starts at sample 12288. The frame's
    // own size would not do, as the last one may be shorter.
    const quint64 first = variableBlocks ? *number : *number * quint64(info.maxBlockSize);
    return FrameHeader{first, *size};
}

} // namespace flac
