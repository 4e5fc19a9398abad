#include "player/engine/mp3/mp3_stream_length.h"

#include "player/engine/mp3/mp3_frame_walk.h"
#include "player/engine/mp3/mp3_header_count.h"
#include "player/engine/mp3/mp3_info_header.h"
#include "player/engine/mp3/mp3_tags.h"

namespace mp3 {
namespace {

// Needs info.frames to be set; headerCountFits or lengthOfWalk has checked that before the call.
// 1000 frames of 1152 samples with a delay of 576 and a padding of 1000 give 1152000 - 1576 =
// 1150424.
quint64 samplesAfterGapless(const InfoHeader& info, const FrameHeader& header)
{
    const quint64 coded = quint64(*info.frames) * quint64(header.samples);
    const quint64 trimmed = quint64(info.encoderDelay) + quint64(info.padding);
    // A trim as large as the whole count is ignored, so the unsigned subtraction cannot wrap.
    return coded > trimmed ? coded - trimmed : coded;
}

// A stream cut short keeps its start: the decoder's output lags its input by
// 529 samples, and a gapless decoder trims them with the encoder's delay (the
// padding at the end takes them back, but that end is gone).
quint64 samplesLessDelay(quint64 walked, const InfoHeader& info)
{
    constexpr quint64 kDecoderDelay = 529;
    // Without an encoder delay nothing is trimmed, not even the decoder's share; a delay of 576
    // trims 1105.
    const quint64 delay = info.encoderDelay > 0 ? quint64(info.encoderDelay) + kDecoderDelay : 0;
    return walked > delay ? walked - delay : walked;
}

} // namespace

std::optional<StreamLength> streamLength(QByteArrayView file)
{
    const ByteRange audio = audioRange(BytesInMemory(file));
    auto first = findFrame(file, audio.begin, audio.end, nullptr);
    if (!first || first->at + first->header.bytes > audio.end)
        return std::nullopt;
    const int rate = first->header.sampleRate;
    const auto info = readInfoHeader(file.sliced(first->at, first->header.bytes), first->header);
    if (info && headerCountFits(*info, *first, audio.end))
        return StreamLength{samplesAfterGapless(*info, first->header), rate};
    if (info) {
        first = findFrame(file, first->at + first->header.bytes, audio.end, &first->header);
        if (!first)
            return std::nullopt;
    }
    const unsigned pieces = walkPieces(audio.end - first->at);
    const quint64 walked = walkedSamples(file, *first, audio.end, pieces);
    // The walk met every frame the header counts: its delay and padding hold.
    if (info && info->frames && walked == quint64(*info->frames) * quint64(first->header.samples))
        return StreamLength{samplesAfterGapless(*info, first->header), rate};
    return StreamLength{info ? samplesLessDelay(walked, *info) : walked, rate};
}

} // namespace mp3
