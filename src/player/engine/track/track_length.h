#pragma once

#include "player/engine/track/mp3/mp3_tags.h"
#include "player/engine/track/mp3_duration.h"
#include "player/engine/track/track_file.h"
#include "player/engine/track/track_header.h"

#include <gst/gst.h>

#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>

// What a track's own bytes say of its length, read on the pool as it opens,
// so nothing after the preroll reads the file again.
struct LengthFacts {
    // An IMA or Microsoft ADPCM WAV's fact chunk.
    GstClockTime adpcm = GST_CLOCK_TIME_NONE;
    // What auparse plays of an AU file.
    GstClockTime au = GST_CLOCK_TIME_NONE;
    // A FLAC stream's, also where STREAMINFO counts no samples.
    GstClockTime flac = GST_CLOCK_TIME_NONE;
    // An MPEG audio stream's, alone or in a WAV.
    Mp3DurationAtOnce mp3;
};
LengthFacts readLengthFacts(const TrackFile& file, const mp3::TagLayout& tags, const TrackHeader& header);

// Counts an MP3's exact length on the pool, so a large file or a cold disk
// holds neither the window nor the engine. `counted` is called on the pool's
// thread, unless cancelled first; the count stops between two chunks once
// cancelled.
void countMp3Length(QThreadPool& pool, SharedTrackFile file, const mp3::TagLayout& tags,
                    std::shared_ptr<std::atomic<bool>> cancelled, std::function<void(GstClockTime)> counted);
