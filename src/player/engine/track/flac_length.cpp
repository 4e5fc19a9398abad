#include "player/engine/track/flac_length.h"

#include "player/engine/track/flac_frame_header.h"

#include <algorithm>
#include <vector>

namespace {

// The last two frames lie within this much of the end for any encoder's
// block sizes, where STREAMINFO knows no largest frame; a larger frame gives
// no length rather than a long read.
constexpr qsizetype kTailBytes = 1 << 20;
// Room beyond two of the largest frames: a tag after them.
constexpr qsizetype kTailMargin = 4096;
// No encoder writes a largest block smaller: such a STREAMINFO's length is left to the decoder.
constexpr int kSmallestBlockSize = 16;

const uchar* bytesOf(const QByteArray& bytes)
{
    return reinterpret_cast<const uchar*>(bytes.constData());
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
std::optional<FoundFrame> lastFrame(const QByteArray& tail, bool tailHoldsFirstFrame, const FlacStreamInfo& info)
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

qsizetype tailBytes(const FlacStreamInfo& info)
{
    return info.maxFrameBytes ? std::min(kTailBytes, 2 * info.maxFrameBytes + kTailMargin) : kTailBytes;
}

// Where the stream ends as decoded: a last frame cut short by the file's end
// is not, and the stream ends where it starts.
struct StreamEnd {
    quint64 samples = 0;
    bool lastFrameCut = false;
};

std::optional<StreamEnd> endOfLastFrame(const TrackBytes& file, const FlacStreamInfo& info, qint64 audioStart)
{
    const qint64 from = std::max(audioStart, qint64(file.size() - tailBytes(info)));
    const QByteArray tail = file.read(from, file.size() - from);
    const auto last = lastFrame(tail, from == audioStart, info);
    if (!last)
        return std::nullopt;
    if (endsWithinTail(tail, last->at))
        return StreamEnd{last->header.firstSample + last->header.blockSize, false};
    return StreamEnd{last->header.firstSample, true};
}

} // namespace

std::optional<FlacLength> flacLength(const TrackBytes& file, const FlacMetadata& metadata)
{
    const std::optional<FlacStreamInfo>& info = metadata.streamInfo;
    if (!info || info->maxBlockSize < kSmallestBlockSize || metadata.audioStart < 0)
        return std::nullopt;
    const int rate = int(info->sampleRate);
    const auto end = endOfLastFrame(file, *info, metadata.audioStart);
    if (info->totalSamples == 0)
        return end ? std::optional(FlacLength{end->samples, rate}) : std::nullopt;
    // The count holds for a file cut short, beyond what is decoded.
    if (end && end->lastFrameCut && end->samples < info->totalSamples)
        return FlacLength{end->samples, rate};
    return FlacLength{info->totalSamples, rate};
}
