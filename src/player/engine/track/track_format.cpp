/*
 * Works out the rate and channel count a track decodes to, in two steps. readCodecHeader reads
 * what FLAC, Ogg and MP4 need, and readTrackFormat takes its result for those three. Au and Wave
 * are answered from the fields already in the TrackHeader, and MPEG from the first frame after the
 * tags.
 */
#include "player/engine/track/track_format.h"

#include "player/engine/track/flac_header.h"
#include "player/engine/track/mp3/mp3_frame_header.h"
#include "player/engine/track/mp4_header.h"
#include "player/engine/track/ogg_header.h"

namespace {
TrackFormat auFormat(const AuFields& header)
{
    return TrackFormat{int(header.rate), int(header.channels)};
}

TrackFormat waveFormat(const WaveHeader& header)
{
    return TrackFormat{int(header.sampleRate), int(header.channels)};
}

// The first frame where the tags end; a stream that does not start there is
// not one to join.
std::optional<TrackFormat> mpegFormat(const TrackFile& file, const mp3::TagLayout& tags)
{
    // An MPEG frame header is four bytes; the size test keeps the parser from running past a read
    // cut short by the file's end.
    const QByteArray bytes = file.read(tags.audio.begin, 4);
    if (bytes.size() < 4)
        return std::nullopt;
    const auto frame = mp3::parseFrameHeader(reinterpret_cast<const unsigned char*>(bytes.constData()));
    if (!frame)
        return std::nullopt;
    return TrackFormat{frame->sampleRate, frame->mono ? 1 : 2};
}

std::optional<TrackFormat> codecFormat(const CodecHeader& codec)
{
    if (!codec.decoded)
        return std::nullopt;
    return TrackFormat{codec.decoded->rate, codec.decoded->channels};
}
} // namespace

CodecHeader readCodecHeader(const TrackBytes& file, const TrackHeader& header)
{
    switch (header.container) {
    case TrackHeader::Container::Flac:
        // The container is set by the magic alone, so the metadata can be absent here and is
        // tested before it is dereferenced.
        return header.flac ? flacCodecHeader(*header.flac) : CodecHeader{};
    case TrackHeader::Container::Ogg:
        return readOggHeader(file);
    case TrackHeader::Container::Mp4:
        return readMp4Header(file);
    case TrackHeader::Container::Mpeg:
    case TrackHeader::Container::Wave:
    case TrackHeader::Container::Au:
        break;
    }
    return {};
}

std::optional<TrackFormat> readTrackFormat(const TrackFile& file, const mp3::TagLayout& tags,
                                           const TrackHeader& header, const CodecHeader& codec)
{
    switch (header.container) {
    case TrackHeader::Container::Au:
        // An AU file whose fields did not read gives nullopt at once and is not tried as MPEG.
        return header.au ? std::optional(auFormat(*header.au)) : std::nullopt;
    case TrackHeader::Container::Wave:
        return header.wave ? std::optional(waveFormat(*header.wave)) : std::nullopt;
    case TrackHeader::Container::Flac:
    case TrackHeader::Container::Ogg:
    case TrackHeader::Container::Mp4:
        return codecFormat(codec);
    case TrackHeader::Container::Mpeg:
        // Mpeg is also what readTrackHeader answers when no magic matches, so a file of unknown
        // kind gets a format only if a frame parses where its tags end.
        break;
    }
    return mpegFormat(file, tags);
}
