#pragma once

#include "player/engine/track/wave_header.h"

#include <gst/gst.h>

// wavparse in GStreamer 1.22 (Debian 12) times mono IMA and Microsoft ADPCM
// with a byte rate of its own, about twice the file's: a second of sox's
// 22050 Hz mono IMA ADPCM (11178 bytes a second) is given 22400, so it reports
// 0.503 s, stamps its buffers at half speed and lands a seek near twice the
// place asked for. Stereo files come out right. The fact chunk's count gives the length
// (adpcmWaveDuration, wave_header.h) and the probe below the timing; test_gstreamer_faults fails once wavparse times these files itself.


// Rescales what passes wavparse's output: times going down, seeks coming up.
// Other streams pass unchanged.
void retimeAdpcmWave(GstElement* wavparse);
