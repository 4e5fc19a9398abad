#pragma once

#include <gst/gst.h>

// At the centre a stereo stream leaves the balance element as it came, so the
// element passes its buffers on untouched instead of copying each one. A mono
// stream is still spread to both sides.
void keepBalancePassthroughAtCentre(GstElement* panorama);

// To be called after each change of the element's "panorama".
void updateBalancePassthrough(GstElement* panorama);
