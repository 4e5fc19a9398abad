#include "player/engine/track/flac_length.h"

#include "player/engine/track/flac_frame_header.h"

#include <QtEndian>
#include <algorithm>
#include <vector>

namespace {

constexpr qsizetype kBlockHeaderBytes = 4;
constexpr qsizetype kStreamInfoBytes = 34;
constexpr int kStreamInfoType = 0;
// The last two frames lie within this much of the end for any encoder's
// block sizes, where STREAMINFO knows no largest frame; a larger frame gives
// no length rather than a long read.
constexpr qsizetype kTailBytes = 1 << 20;
// Room beyond two of the largest frames: a tag after them.
constexpr qsizetype kTailMargin = 4096;
// A metadata walk over more blocks than this is given up (10 000 padding blocks read in turn are
// some 10 000 small reads; more is no file a tagger writes).
constexpr int kMostBlocks = 100000;

const uchar* bytesOf(const QByteArray& bytes)
{
    return reinterpret_cast<const uchar*>(bytes.constData());
}

struct Metadata {
    flac::StreamInfo info;
    quint64 samples = 0;
    qsizetype audioStart = 0;
};

std::optional<flac::StreamInfo> readStreamInfo(const uchar* block, quint64& samples)
{
    flac::StreamInfo info;
    info.minBlockSize = qFromBigEndian<quint16>(block);
    info.maxBlockSize = qFromBigEndian<quint16>(block + 2);
    info.maxFrameBytes = qsizetype(qFromBigEndian<quint32>(block + 6) & 0xFFFFFF);
    const quint64 packed = qFromBigEndian<quint64>(block + 10);
    info.sampleRate = int(packed >> 44);
    info.channels = int((packed >> 41) & 0x7) + 1;
    info.bitsPerSample = int((packed >> 36) & 0x1F) + 1;
    samples = packed & 0xFFFFFFFFFull;
    if (info.sampleRate == 0 || info.maxBlockSize < 16)
        return std::nullopt;
    return info;
}

// STREAMINFO first, then the blocks up to the last one's flag.
std::optional<Metadata> readMetadata(const TrackBytes& file)
{
    if (file.read(0, 4) != "fLaC")
        return std::nullopt;
    const QByteArray first = file.read(4, kBlockHeaderBytes + kStreamInfoBytes);
    if (first.size() < kBlockHeaderBytes + kStreamInfoBytes || (first[0] & 0x7F) != kStreamInfoType)
        return std::nullopt;
    Metadata metadata;
    const auto info = readStreamInfo(bytesOf(first) + kBlockHeaderBytes, metadata.samples);
    if (!info)
        return std::nullopt;
    metadata.info = *info;
    qsizetype at = 4;
    bool last = false;
    for (int block = 0; !last; ++block) {
        const QByteArray header = file.read(at, kBlockHeaderBytes);
        if (header.size() < kBlockHeaderBytes || block == kMostBlocks)
            return std::nullopt;
        last = (uchar(header[0]) & 0x80) != 0;
        at += kBlockHeaderBytes + (qFromBigEndian<quint32>(bytesOf(header)) & 0xFFFFFF);
    }
    metadata.audioStart = at;
    return metadata;
}

// A frame ends in the CRC-16 of all its bytes before: running over a whole
// frame and its CRC leaves 0.
bool endsWithinTail(const QByteArray& tail, qsizetype frameAt)
{
    constexpr qsizetype kSmallestFrame = 8;
    quint16 crc = 0;
    for (qsizetype at = frameAt; at < tail.size(); ++at) {
        crc ^= quint16(uchar(tail[at]) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = quint16((crc & 0x8000) ? (crc << 1) ^ 0x8005 : crc << 1);
        if (crc == 0 && at + 1 - frameAt >= kSmallestFrame)
            return true;
    }
    return false;
}

struct FoundFrame {
    flac::FrameHeader header;
    qsizetype at = 0;
};

// Going back from the end: the first header that leads to one found after
// it, or the stream's only frame, gives the last frame (a false sync inside a
// frame's data leads to none).
std::optional<FoundFrame> lastFrame(const QByteArray& tail, bool tailHoldsFirstFrame, const flac::StreamInfo& info)
{
    constexpr std::size_t kMostCandidates = 64;
    std::vector<FoundFrame> later;
    for (qsizetype at = tail.size() - 2; at >= 0 && later.size() < kMostCandidates; --at) {
        if (uchar(tail[at]) != 0xFF || (uchar(tail[at + 1]) & 0xFE) != 0xF8)
            continue;
        const auto header = flac::parseFrameHeader(bytesOf(tail) + at, tail.size() - at, info);
        if (!header)
            continue;
        for (const FoundFrame& next : later) {
            if (header->firstSample + header->blockSize == next.header.firstSample)
                return next;
        }
        if (at == 0 && tailHoldsFirstFrame && header->firstSample == 0)
            return FoundFrame{*header, at};
        later.push_back({*header, at});
    }
    return std::nullopt;
}

qsizetype tailBytes(const flac::StreamInfo& info)
{
    return info.maxFrameBytes ? std::min(kTailBytes, 2 * info.maxFrameBytes + kTailMargin) : kTailBytes;
}

// Where the stream ends as decoded: a last frame cut short by the file's end
// is not, and the stream ends where it starts.
struct StreamEnd {
    quint64 samples = 0;
    bool lastFrameCut = false;
};

std::optional<StreamEnd> endOfLastFrame(const TrackBytes& file, const Metadata& metadata)
{
    const qsizetype from = std::max(metadata.audioStart, file.size() - tailBytes(metadata.info));
    const QByteArray tail = file.read(from, file.size() - from);
    const auto last = lastFrame(tail, from == metadata.audioStart, metadata.info);
    if (!last)
        return std::nullopt;
    if (endsWithinTail(tail, last->at))
        return StreamEnd{last->header.firstSample + last->header.blockSize, false};
    return StreamEnd{last->header.firstSample, true};
}

} // namespace

std::optional<FlacLength> flacLength(const TrackBytes& file)
{
    const auto metadata = readMetadata(file);
    if (!metadata)
        return std::nullopt;
    const int rate = metadata->info.sampleRate;
    const auto end = endOfLastFrame(file, *metadata);
    if (metadata->samples == 0)
        return end ? std::optional(FlacLength{end->samples, rate}) : std::nullopt;
    // The count holds for a file cut short, beyond what is decoded.
    if (end && end->lastFrameCut && end->samples < metadata->samples)
        return FlacLength{end->samples, rate};
    return FlacLength{metadata->samples, rate};
}
