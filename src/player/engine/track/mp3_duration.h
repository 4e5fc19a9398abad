#pragma once

#include "player/engine/track/mp3/mp3_bytes.h"
#include "player/engine/track/mp3/mp3_tags.h"

#include <QByteArray>
#include <gst/gst.h>

#include <atomic>

// Playbin learns an MPEG audio file's length only well into playback when the
// file has no Xing/VBRI header, and its estimate from the mean bitrate is off
// by percents for VBR. The file's own bytes give it exactly (see
// mp3::streamLength), read with plain reads a chunk at a time, without
// decoding: a file that shrinks meanwhile gives the length of what was read.
// `tags` is mp3::walkTags of the same file, walked once for every check.
// GST_CLOCK_TIME_NONE when the file holds no MPEG audio stream, or the count
// was cancelled.
GstClockTime mp3Duration(const TrackBytes& file, const mp3::TagLayout& tags,
                         const std::atomic<bool>* cancelled = nullptr);

// What a few small reads tell (see mp3::lengthAtOnce): the length, exact when
// the encoder header's count agrees with the file or the file is short; else
// a guess for mp3Duration to settle, and the least the file holds.
struct Mp3DurationAtOnce {
    GstClockTime duration = GST_CLOCK_TIME_NONE;
    bool exact = false;
    GstClockTime least = 0;
};
Mp3DurationAtOnce mp3DurationAtOnce(const TrackBytes& file, const mp3::TagLayout& tags);

// The same for a file (locale bytes) opened for the call; none for a file
// that is not a regular one.
GstClockTime mp3Duration(const QByteArray& localPath, const std::atomic<bool>* cancelled = nullptr);
Mp3DurationAtOnce mp3DurationAtOnce(const QByteArray& localPath);
