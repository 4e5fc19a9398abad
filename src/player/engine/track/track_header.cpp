/*
 * Tells a track's container from its first eight bytes and reads the fields of those that keep
 * them in TrackHeader. The magic alone sets the container, so the optional beside it may still be
 * empty.
 */
#include "player/engine/track/track_header.h"

TrackHeader readTrackHeader(const TrackBytes& file)
{
    const QByteArray magic = file.read(0, 8);
    if (magic.startsWith(".snd"))
        return {TrackHeader::Container::Au, std::nullopt, readAuFields(file)};
    if (magic.startsWith("RIFF"))
        return {TrackHeader::Container::Wave, readWaveHeader(file), std::nullopt};
    if (magic.startsWith("fLaC"))
        return {TrackHeader::Container::Flac, std::nullopt, std::nullopt, readFlacMetadata(file)};
    if (magic.startsWith("OggS"))
        return {TrackHeader::Container::Ogg, std::nullopt, std::nullopt};
    // An MP4 file starts with a four-byte box size, so its mark is at byte 4.
    if (magic.mid(4, 4) == "ftyp")
        return {TrackHeader::Container::Mp4, std::nullopt, std::nullopt};
    return {};
}
