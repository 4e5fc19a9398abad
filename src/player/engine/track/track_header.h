#pragma once

#include "player/engine/track/au_header.h"
#include "player/engine/track/flac_header.h"
#include "player/engine/track/mp3/mp3_bytes.h"
#include "player/engine/track/wave_header.h"

#include <optional>

// What a track's header says, read once as the track is inspected: its
// container and, for a WAV or an AU file, the header's fields, for a FLAC
// file its metadata. The length and the format take what they need from here.
struct TrackHeader {
    enum class Container { Mpeg, Wave, Au, Flac, Ogg, Mp4 };
    Container container = Container::Mpeg;
    // Where the header reads; nothing when it does not.
    std::optional<WaveHeader> wave;
    std::optional<AuFields> au;
    std::optional<FlacMetadata> flac;
};

TrackHeader readTrackHeader(const TrackBytes& file);
