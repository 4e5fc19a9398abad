#pragma once

#include <QByteArrayView>
#include <optional>

namespace mp3 {

struct StreamLength {
    quint64 samples = 0; // per channel
    int sampleRate = 0;
};

// The length of the MPEG audio stream in a whole file's bytes, exact to the
// frame: from a Xing/VBRI header's frame count that agrees with the bytes the
// file holds, less the encoder delay and padding that a LAME tag names; else
// by walking the frame headers (even at a constant bitrate each frame's
// padding bit must be read), trimmed as the header says when the walk meets
// every frame it counts, and of the delay at the start when not. Tags at either end
// are skipped, and garbage between frames is passed over as a decoder would.
// Nothing when no two consecutive frames are found.
std::optional<StreamLength> streamLength(QByteArrayView file);

} // namespace mp3
