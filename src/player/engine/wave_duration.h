#pragma once

#include <QByteArray>
#include <gst/gst.h>

// wavparse times IMA and Microsoft ADPCM from a byte rate of its own that is
// far from the file's (half the length for sox's files). Their fact chunk
// counts the samples. Returns GST_CLOCK_TIME_NONE for any other file, or when
// the header does not read.
GstClockTime adpcmWaveDuration(const QByteArray& localPath);
