#pragma once

#include "player/engine/track/codec_header.h"
#include "player/engine/track/mp3/mp3_tags.h"
#include "player/engine/track/track_file.h"
#include "player/engine/track/track_header.h"

#include <QByteArray>
#include <optional>

// What a track decodes to, as its header tells it, whatever its container.
// Two tracks join into one stream only when they decode alike: a change of
// rate or channels would make the sound server a new stream, which starts at
// its own level, not the player's. The sample format is the output's own.
struct TrackFormat {
    int rate = 0;
    int channels = 0;

    bool operator==(const TrackFormat& other) const { return rate == other.rate && channels == other.channels; }
};

// A FLAC, Ogg or MP4 file's codec header, read once as the track is
// inspected (a FLAC's from the metadata its header holds); nothing is read
// for any other container.
CodecHeader readCodecHeader(const TrackBytes& file, const TrackHeader& header);

// Nothing when the header does not say.
std::optional<TrackFormat> readTrackFormat(const TrackFile& file, const mp3::TagLayout& tags,
                                           const TrackHeader& header, const CodecHeader& codec);
