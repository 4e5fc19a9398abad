#pragma once

#include <QString>
#include <gst/gst.h>

// The reason an ERROR or WARNING message gives, in the user's words where
// GStreamer's kind of error tells what happened; GStreamer's own text otherwise.
QString gstErrorText(GstMessage* errorMessage);
