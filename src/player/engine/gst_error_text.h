#pragma once

#include <QString>
#include <gst/gst.h>

// GStreamer's human-readable reason from an ERROR or WARNING message.
QString gstErrorText(GstMessage* errorMessage);
