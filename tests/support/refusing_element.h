#pragma once

#include <gst/gst.h>

// "refuseonce" is identity refusing one chosen state change, once, with an
// error on the bus, as an audio device can; every other change passes, so
// the pipeline still closes afterwards.
void registerRefuseOnce();
// The next time any refuseonce element is asked for this change, it refuses.
void refuseNext(GstStateChange transition);
