#pragma once

#include <QByteArray>
#include <gst/gst.h>

// Makes this wavparse ask upstream to push, rather than be pulled from, when
// the local file it reads (locale bytes) is one that `mustBePushed` picks.
// The workarounds that need pushing say which files.
void pushWaveFilesThat(GstElement* wavparse, bool (*mustBePushed)(const QByteArray& localPath));
