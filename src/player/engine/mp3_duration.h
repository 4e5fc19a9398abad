#pragma once

#include <QByteArray>
#include <gst/gst.h>

// Playbin learns an MPEG audio file's length only well into playback when the
// file has no Xing/VBRI header, and its estimate from the mean bitrate is off
// by percents for VBR. The file's own bytes give it exactly (see
// mp3::streamLength), read with plain reads a chunk at a time, without
// decoding: a file that shrinks meanwhile gives the length of what was read.
// GST_CLOCK_TIME_NONE when the file is not a regular file or holds no MPEG
// audio stream.
GstClockTime mp3Duration(const QByteArray& localPath);
