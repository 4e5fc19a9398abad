#include "player/engine/track/track_header.h"

TrackHeader readTrackHeader(const TrackFile& file)
{
    const QByteArray magic = file.read(0, 4);
    if (magic == ".snd")
        return {TrackHeader::Container::Au, std::nullopt, readAuFields(file)};
    if (magic == "RIFF")
        return {TrackHeader::Container::Wave, readWaveHeader(file), std::nullopt};
    return {};
}
