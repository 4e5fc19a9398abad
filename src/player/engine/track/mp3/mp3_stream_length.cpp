/*
 * Finds how many samples an MPEG audio stream holds, by the cheapest way that its bytes allow.
 * streamStart comes first: it finds the first audio frame and checks the encoder header's count
 * against the file. Where that count holds, lengthAtOnce and streamLength return it without a
 * walk; otherwise frames are walked from StreamStart's first frame. A walk that reaches the end
 * goes through lengthOfWalk, which decides how much of the encoder's delay and padding comes off.
 */
#include "player/engine/track/mp3/mp3_stream_length.h"

#include "player/engine/track/mp3/mp3_header_count.h"

#include <algorithm>

namespace mp3 {
namespace {

quint64 samplesAfterGapless(const InfoHeader& info, const FrameHeader& header)
{
    // The frame count must be set here. 100 frames of 1152 samples with a delay of 576 and a
    // padding of 1000 give 115200 - 1576 = 113624; a trim as large as the count is ignored, as the
    // unsigned subtraction would wrap.
    const quint64 coded = quint64(*info.frames) * quint64(header.samples);
    const quint64 trimmed = quint64(info.encoderDelay) + quint64(info.padding);
    return coded > trimmed ? coded - trimmed : coded;
}

// A stream cut short keeps its start: the decoder's output lags its input by
// 529 samples, and a gapless decoder trims them with the encoder's delay (the
// padding at the end takes them back, but that end is gone).
quint64 samplesLessDelay(quint64 walked, const InfoHeader& info)
{
    constexpr quint64 kDecoderDelay = 529;
    const quint64 delay = info.encoderDelay > 0 ? quint64(info.encoderDelay) + kDecoderDelay : 0;
    return walked > delay ? walked - delay : walked;
}

std::optional<Frame> firstFrame(const TrackBytes& file, const ByteRange& audio)
{
    return findFrame(file, audio.begin, std::min(audio.end, audio.begin + kHeadBytes), audio.end, nullptr);
}

} // namespace

std::optional<StreamStart> streamStart(const TrackBytes& file, const ByteRange& audio)
{
    StreamStart start;
    start.audio = audio;
    auto first = firstFrame(file, start.audio);
    // readInfoHeader needs the whole frame, so one that reaches past the audio is no start.
    if (!first || first->at + first->header.bytes > start.audio.end)
        return std::nullopt;
    start.info = readInfoHeader(file.read(first->at, first->header.bytes), first->header);
    // A count that does not fit leaves only `counted` empty: `info` stays, since lengthOfWalk
    // still trims by its delay.
    if (start.info && headerCountFits(*start.info, *first, start.audio.end))
        start.counted = StreamLength{samplesAfterGapless(*start.info, first->header), first->header.sampleRate};
    // The header's own frame is no audio. Were it kept as the first, a walk would count one frame
    // more than the header does and lengthOfWalk would never see them agree.
    if (start.info) {
        const qsizetype behind = first->at + first->header.bytes;
        first = findFrame(file, behind, std::min(start.audio.end, behind + kHeadBytes), start.audio.end,
                          &first->header);
        if (!first)
            return std::nullopt;
    }
    start.first = *first;
    return start;
}

namespace {

// The header's delay and padding hold when the walk met every frame it counts.
StreamLength lengthOfWalk(quint64 walked, const StreamStart& start)
{
    const FrameHeader& header = start.first.header;
    const auto& info = start.info;
    if (info && info->frames && walked == quint64(*info->frames) * quint64(header.samples))
        return StreamLength{samplesAfterGapless(*info, header), header.sampleRate};
    return StreamLength{info ? samplesLessDelay(walked, *info) : walked, header.sampleRate};
}

} // namespace

std::optional<StreamLength> walkedLength(const TrackBytes& file, const StreamStart& start, qsizetype chunkBytes,
                                         const std::atomic<bool>* cancelled)
{
    const Walk walk = walkFrames(file, start.first, start.audio.end, start.audio.end, chunkBytes, cancelled);
    // A cancelled walk has counted only part of the stream, so its sum is dropped.
    if (walk.cancelled)
        return std::nullopt;
    return lengthOfWalk(walk.samples, start);
}

LengthAtOnce lengthAtOnce(const TrackBytes& file, const StreamStart& start)
{
    if (start.counted)
        return {*start.counted, true, start.counted->samples};
    const qsizetype stop = std::min(start.audio.end, start.first.at + kHeadBytes);
    const Walk walk = walkFrames(file, start.first, stop, start.audio.end);
    if (walk.next >= start.audio.end)
        return {lengthOfWalk(walk.samples, start), true, walk.samples};
    const qsizetype walkedBytes = std::max<qsizetype>(walk.next - start.first.at, 1);
    // With 1000000 bytes of audio and 250000 walked the share is 4, so the samples are multiplied
    // by four.
    const double share = double(start.audio.end - start.first.at) / double(walkedBytes);
    const auto scaled = quint64(double(walk.samples) * std::max(share, 1.0));
    // The rest holds at least as many frames as fit at the largest frame its stream allows.
    const qsizetype rest = start.audio.end - walk.next;
    const quint64 least =
        walk.samples + quint64(rest / frameSizes(start.first.header).largest) * quint64(start.first.header.samples);
    return {StreamLength{scaled, start.first.header.sampleRate}, false, std::min(least, scaled)};
}

std::optional<StreamLength> streamLength(const TrackBytes& file, qsizetype chunkBytes)
{
    const auto start = streamStart(file, walkTags(file).audio);
    if (!start)
        return std::nullopt;
    if (start->counted)
        return start->counted;
    return walkedLength(file, *start, chunkBytes);
}

} // namespace mp3
