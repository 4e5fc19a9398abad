#pragma once

#include "player/engine/track/mp3/mp3_tags.h"

#include <QByteArray>
#include <QString>

// GStreamer 1.22's tag demuxer (Debian 12) aborts the whole process when an
// APEv2 tag's size is 0xFFFFFFE0 or more: apedemux adds the 32 bytes of the
// header in 32 bits, and the sum that wraps below 32 fails an assertion
// (gsttagdemux.c:1112 for a footer, 1243 for a header), in playbin as in
// gst-launch-1.0. A tag claiming more than the file holds but less than that
// only fails the preroll, with "No data in file". A file whose APEv2 tag cannot
// be what it claims is never handed to GStreamer, nor one stacking more tags
// than any sound file. test_gstreamer_faults fails once apedemux stops aborting.

// Why a file whose tags were walked (mp3::walkTags) is refused, or empty when
// its tags are sound.
QString tagRefusal(const mp3::TagLayout& tags);

// The same for a file (locale bytes) opened for the call.
QString apeTagRefusal(const QByteArray& localPath);
