/*
 * Counts the samples of an MPEG audio file held in memory and pairs them with the first frame's
 * sample rate. streamLength narrows the file to its audio range and finds a confirmed first frame.
 * It then trusts the info header's frame count if there is one, or else walks the stream frame by
 * frame. Offsets count from the start of the file, and every `end` is exclusive.
 */
#include "player/mp3_stream_length.h"

#include "player/mp3_frame_header.h"
#include "player/mp3_info_header.h"
#include "player/mp3_tags.h"

#include <cstring>

namespace mp3 {
namespace {

struct Frame {
    qsizetype at = 0;
    FrameHeader header;
};

const unsigned char* bytesAt(QByteArrayView file, qsizetype at)
{
    return reinterpret_cast<const unsigned char*>(file.data()) + at;
}

std::optional<FrameHeader> headerAt(QByteArrayView file, qsizetype at, qsizetype end)
{
    return at + 4 <= end ? parseFrameHeader(bytesAt(file, at)) : std::nullopt;
}

bool continues(const std::optional<FrameHeader>& next, const FrameHeader& stream)
{
    return next && sameStream(stream, *next);
}

// A sync word only counts where a frame of the same stream follows it, or the
// audio ends exactly behind it: random bytes often look like one header.
bool confirmed(QByteArrayView file, qsizetype at, const FrameHeader& header, qsizetype end)
{
    // A 417-byte frame at 1000 needs a matching header at 1417, or the audio to end at 1417.
    const qsizetype next = at + header.bytes;
    return next == end || continues(headerAt(file, next, end), header);
}

// The first confirmed frame at or after `from`; of `stream` when one is given.
std::optional<Frame> findFrame(QByteArrayView file, qsizetype from, qsizetype end, const FrameHeader* stream)
{
    for (qsizetype at = from; at + 4 <= end; ++at) {
        // Searches only where a four-byte header still fits: with at 100 and end 104, just the
        // byte at 100.
        const void* sync = std::memchr(bytesAt(file, at), 0xFF, size_t(end - 3 - at));
        if (!sync)
            return std::nullopt;
        at = static_cast<const unsigned char*>(sync) - bytesAt(file, 0);
        const auto header = headerAt(file, at, end);
        if (header && (!stream || sameStream(*stream, *header)) && confirmed(file, at, *header, end))
            return Frame{at, *header};
    }
    return std::nullopt;
}

// The caller must have checked info.frames. 100 frames of 1152 samples make 115200; a delay of 576
// and a padding of 1000 leave 113624. A trim as large as the total is ignored, since the unsigned
// subtraction would wrap or leave nothing.
quint64 samplesAfterGapless(const InfoHeader& info, const FrameHeader& header)
{
    const quint64 coded = quint64(*info.frames) * quint64(header.samples);
    const quint64 trimmed = quint64(info.encoderDelay) + quint64(info.padding);
    return coded > trimmed ? coded - trimmed : coded;
}

quint64 walkedSamples(QByteArrayView file, Frame frame, qsizetype end)
{
    const FrameHeader stream = frame.header;
    quint64 samples = 0;
    qsizetype at = frame.at;
    while (at + 4 <= end) {
        const auto header = headerAt(file, at, end);
        // A last frame cut off by the end is not counted. continues() also rules out an empty
        // header before it is dereferenced.
        if (continues(header, stream) && at + header->bytes <= end) {
            samples += quint64(header->samples);
            at += header->bytes;
            continue;
        }
        // Resumes behind damaged or foreign bytes; starting at + 1 guarantees progress.
        const auto next = findFrame(file, at + 1, end, &stream);
        if (!next)
            break;
        at = next->at;
    }
    return samples;
}

} // namespace

std::optional<StreamLength> streamLength(QByteArrayView file)
{
    const ByteRange audio = audioRange(file);
    auto first = findFrame(file, audio.begin, audio.end, nullptr);
    if (!first || first->at + first->header.bytes > audio.end)
        return std::nullopt;
    const int rate = first->header.sampleRate;
    const auto info = readInfoHeader(file.sliced(first->at, first->header.bytes), first->header);
    if (info && info->frames)
        return StreamLength{samplesAfterGapless(*info, first->header), rate};
    // An info header without a frame count sits in a frame that is not part of the sound, so the
    // walk starts at the next frame.
    if (info) {
        first = findFrame(file, first->at + first->header.bytes, audio.end, &first->header);
        if (!first)
            return std::nullopt;
    }
    return StreamLength{walkedSamples(file, *first, audio.end), rate};
}

} // namespace mp3
