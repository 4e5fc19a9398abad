#pragma once

#include <QString>
#include <gst/gst.h>

// An ERROR from the sound output (its sink, and the sound server or device
// behind it) rather than from the file: the file is sound, the output is not.
bool isSoundOutputError(GstMessage* error);

// What the user is told, the file named as shown.
QString soundOutputLostText(const QString& shownName);
QString noSoundOutputText(const QString& shownName);
