#pragma once

#include <QString>
#include <gst/gst.h>

// GStreamer's human-readable reason from an ERROR message.
QString gstErrorText(GstMessage* errorMessage);
