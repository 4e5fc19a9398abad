#pragma once

#include <QByteArray>
#include <QString>

// GStreamer 1.22's tag demuxer (Debian 12) aborts the whole process when an
// APEv2 tag's size is 0xFFFFFFE0 or more: apedemux adds the 32 bytes of the
// header in 32 bits, and the sum that wraps below 32 fails an assertion
// (gsttagdemux.c:1112 for a footer, 1243 for a header), in playbin as in
// gst-launch-1.0. A tag claiming more than the file holds but less than that
// only fails the preroll, with "No data in file". A file whose APEv2 tag cannot
// be what it claims is never handed to GStreamer. test_mp3_duration fails once
// apedemux stops aborting.

// Why the file (locale bytes) is refused, or empty when its tags are sound.
QString apeTagRefusal(const QByteArray& localPath);
