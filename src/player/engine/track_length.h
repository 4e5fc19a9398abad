#pragma once

#include "player/engine/mp3/mp3_tags.h"
#include "player/engine/track_file.h"
#include "player/engine/track_header.h"

#include <gst/gst.h>

#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>

#include "player/engine/mp3_duration.h"

class Pipeline;

// What a track's own bytes say of its length, read on the pool as it opens,
// so nothing after the preroll reads the file again.
struct LengthFacts {
    // An IMA or Microsoft ADPCM WAV's fact chunk.
    GstClockTime adpcm = GST_CLOCK_TIME_NONE;
    // What auparse plays of an AU file.
    GstClockTime au = GST_CLOCK_TIME_NONE;
    // An MPEG audio stream's, alone or in a WAV.
    Mp3DurationAtOnce mp3;
};
LengthFacts readLengthFacts(const TrackFile& file, const mp3::TagLayout& tags, const TrackHeader& header);

// The best length known of a file that has just prerolled. An MP3's is read
// from its bytes: exact at once when its header's count agrees with the file
// or the file is short, else a guess that errs short (so a seek made on it
// stays inside the file) until the count ends.
struct TrackLength {
    GstClockTime duration = 0;
    bool counting = false;
};
TrackLength lengthAtPreroll(const Pipeline& pipeline, const LengthFacts& facts);

// Counts an MP3's exact length on the pool, so a large file or a cold disk
// holds neither the window nor the engine. `counted` is called on the pool's
// thread, unless cancelled first; the count stops between two chunks once
// cancelled.
void countMp3Length(QThreadPool& pool, SharedTrackFile file, const mp3::TagLayout& tags,
                    std::shared_ptr<std::atomic<bool>> cancelled, std::function<void(GstClockTime)> counted);
