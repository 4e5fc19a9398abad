#pragma once

#include <gst/gst.h>

// playbin in GStreamer 1.22 (Debian 12) hands a picture stream (a PNG named
// .mp3) to the system's video sinks although its flags ask for audio only.
// Measured on a machine without a framebuffer: it spends 1.5 s on kmssink,
// then dfbvideosink ends the process with a segmentation fault. A video sink
// of our own is all it then tries. test_gstreamer_faults fails once playbin
// leaves video sinks alone under audio-only flags.
void keepPicturesFromVideoSinks(GstElement* playbin);
