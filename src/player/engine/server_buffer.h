#pragma once

#include <gst/gst.h>

// pulsesink keeps a longer buffer than GStreamer's default: the sound server
// then runs its stream at a higher latency and wakes, and wakes the player,
// less often. Its volume and mute act on the server, whatever it holds; the
// balance is played afresh where it is heard (balance_refresh). Other sinks
// keep their defaults: their volume is applied in the pipeline, ahead of
// their buffer, and a longer one would be heard as a slower volume.
void lengthenServerBuffer(GstElement* element);
