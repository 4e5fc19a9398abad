#include "player/engine/track/track_format.h"

#include "player/engine/track/mp3/mp3_frame_header.h"

namespace {
TrackFormat auFormat(const AuFields& header)
{
    return TrackFormat{QByteArrayLiteral("au ") + QByteArray::number(header.encoding), int(header.rate),
                       int(header.channels)};
}

TrackFormat waveFormat(const WaveHeader& header)
{
    const QByteArray kind = QByteArrayLiteral("wave ") + QByteArray::number(header.formatTag) + ' '
        + QByteArray::number(header.bitsPerSample);
    return TrackFormat{kind, int(header.sampleRate), int(header.channels)};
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

std::optional<TrackFormat> readTrackFormat(const TrackFile& file, const mp3::TagLayout& tags,
                                           const TrackHeader& header)
{
    switch (header.container) {
    case TrackHeader::Container::Au:
        return header.au ? std::optional(auFormat(*header.au)) : std::nullopt;
    case TrackHeader::Container::Wave:
        return header.wave ? std::optional(waveFormat(*header.wave)) : std::nullopt;
    case TrackHeader::Container::Flac:
    case TrackHeader::Container::Ogg:
    case TrackHeader::Container::Mp4:
        return std::nullopt;
    case TrackHeader::Container::Mpeg:
        break;
    }
    return mpegFormat(file, tags);
}
