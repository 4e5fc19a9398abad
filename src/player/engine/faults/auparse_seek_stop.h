#pragma once

#include <gst/gst.h>

// auparse in GStreamer 1.22 (Debian 12) ends the segment of a seek without a
// stop (or with "none") at 0 on linear PCM and 44.1 kHz u-law, so playback
// jumps to the end. Every seek therefore names its stop: the file's length.
// test_gstreamer_faults fails once auparse leaves such a segment open.

// A flushing, accurate seek to `position`, ending at `stop`; a stop of
// GST_CLOCK_TIME_NONE leaves the end open (a length still counted must not
// end playback early: only MP3s have one). False when the pipeline refuses.
bool seekWithExplicitStop(GstElement* pipeline, GstClockTime position, GstClockTime stop);
