#include "player/engine/track/track_header.h"

TrackHeader readTrackHeader(const TrackFile& file)
{
    const QByteArray magic = file.read(0, 4);
    if (magic == ".snd")
        return {TrackHeader::Container::Au, std::nullopt, readAuFields(file)};
    if (magic == "RIFF")
        return {TrackHeader::Container::Wave, readWaveHeader(file), std::nullopt};
    if (magic == "fLaC")
        return {TrackHeader::Container::Flac, std::nullopt, std::nullopt};
    if (magic == "OggS")
        return {TrackHeader::Container::Ogg, std::nullopt, std::nullopt};
    if (file.read(4, 4) == "ftyp")
        return {TrackHeader::Container::Mp4, std::nullopt, std::nullopt};
    return {};
}
