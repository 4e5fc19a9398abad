#include "player/engine/mp3/mp3_stream_length.h"

#include "player/engine/mp3/mp3_frame_walk.h"
#include "player/engine/mp3/mp3_info_header.h"
#include "player/engine/mp3/mp3_tags.h"

namespace mp3 {
namespace {

quint64 samplesAfterGapless(const InfoHeader& info, const FrameHeader& header)
{
    const quint64 coded = quint64(*info.frames) * quint64(header.samples);
    const quint64 trimmed = quint64(info.encoderDelay) + quint64(info.padding);
    return coded > trimmed ? coded - trimmed : coded;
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
    if (info && info->frames)
        return StreamLength{samplesAfterGapless(*info, first->header), rate};
    if (info) {
        first = findFrame(file, first->at + first->header.bytes, audio.end, &first->header);
        if (!first)
            return std::nullopt;
    }
    const unsigned pieces = walkPieces(audio.end - first->at);
    return StreamLength{walkedSamples(file, *first, audio.end, pieces), rate};
}

} // namespace mp3
