#pragma once

#include <gst/gst.h>

// wavparse in GStreamer 1.22 (Debian 12), reading by pulls, stops at a data
// chunk of odd length whose pad byte ends the file: "Couldn't pull header",
// then the end of the stream before a single sample (sox writes such a file
// for any odd count of 8-bit mono samples). Pushed, it reads the chunk as its
// header gives it. test_gstreamer_faults fails once pulling reads it too.

// Makes this wavparse ask upstream to push.
void readOddWaveDataByPushes(GstElement* wavparse);
