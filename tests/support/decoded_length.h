#pragma once

#include <QString>

// Seconds of audio a file really decodes to, found by decoding all of it.
// For MP3 this includes the encoder's delay and padding. Negative on failure.
double decodedSeconds(const QString& path);
