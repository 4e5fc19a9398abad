#pragma once

#include <QString>
#include <functional>
#include <gst/gst.h>

// Runs a gst-launch style pipeline to its end. atStart, when given, sees the
// pipeline before it starts; atEnd after the end of stream and before it is
// torn down. Returns an empty string on success, otherwise GStreamer's reason.
QString runPipelineToEnd(const QString& description,
                         const std::function<void(GstElement* pipeline)>& atEnd = {},
                         const std::function<void(GstElement* pipeline)>& atStart = {});
