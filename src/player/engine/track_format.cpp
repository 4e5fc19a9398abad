/*
 * Describes what a track decodes to as a kind string, a rate and a channel count, read from the
 * file's own header. The first four bytes choose between AU and WAV, and everything else is tried
 * as MPEG audio.
 */
#include "player/engine/track_format.h"

#include "player/engine/mp3/mp3_frame_header.h"
#include "player/engine/wave_header.h"

#include <QtEndian>

namespace {
// The AU header's fields, big-endian: magic, data offset, data size,
// encoding, sample rate, channels.
constexpr qsizetype kAuHeaderBytes = 24;

std::optional<TrackFormat> auFormat(const TrackFile& file)
{
    const QByteArray header = file.read(0, kAuHeaderBytes);
    if (header.size() < kAuHeaderBytes)
        return std::nullopt;
    // Each field is four bytes, with the magic as index 0: the encoding, field(3), is at byte 12
    // and the rate, field(4), at byte 16.
    const auto field = [&](int index) { return qFromBigEndian<quint32>(header.constData() + 4 * index); };
    return TrackFormat{QByteArrayLiteral("au ") + QByteArray::number(field(3)), int(field(4)), int(field(5))};
}

std::optional<TrackFormat> waveFormat(const TrackFile& file)
{
    // Goes through the /proc path, so the header comes from the file already open and not from
    // whatever its name leads to now.
    const auto header = readWaveHeader(file.procPath());
    if (!header)
        return std::nullopt;
    // Format tag 1 with 16 bits gives "wave 1 16", so a 24-bit file of the same rate gets another
    // kind.
    const QByteArray kind = QByteArrayLiteral("wave ") + QByteArray::number(header->formatTag) + ' '
        + QByteArray::number(header->bitsPerSample);
    return TrackFormat{kind, int(header->sampleRate), int(header->channels)};
}

// The first frame where the tags end; a stream that does not start there is
// not one to join.
std::optional<TrackFormat> mpegFormat(const TrackFile& file, const mp3::TagLayout& tags)
{
    const QByteArray bytes = file.read(tags.audio.begin, 4);
    if (bytes.size() < 4)
        return std::nullopt;
    const auto frame = mp3::parseFrameHeader(reinterpret_cast<const unsigned char*>(bytes.constData()));
    if (!frame)
        return std::nullopt;
    return TrackFormat{QByteArrayLiteral("mpeg ") + QByteArray::number(frame->layer), frame->sampleRate,
                       frame->mono ? 1 : 2};
}
} // namespace

std::optional<TrackFormat> readTrackFormat(const TrackFile& file, const mp3::TagLayout& tags)
{
    const QByteArray magic = file.read(0, 4);
    if (magic == ".snd")
        return auFormat(file);
    // Once the magic matches, a header that does not read gives nullopt, with no try as MPEG.
    if (magic == "RIFF")
        return waveFormat(file);
    return mpegFormat(file, tags);
}
