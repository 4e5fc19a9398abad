#pragma once

#include <QByteArray>
#include <gst/gst.h>

// Playbin learns an MPEG audio file's length only well into playback when the
// file has no Xing/VBRI header. Parsing the whole file without decoding finds
// it in milliseconds. Returns GST_CLOCK_TIME_NONE when the file does not parse
// as MPEG audio within the timeout.
GstClockTime parsedMp3Duration(const QByteArray& localPath, GstClockTime timeout);
