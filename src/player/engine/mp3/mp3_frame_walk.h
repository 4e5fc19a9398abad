#pragma once

#include "player/engine/mp3/mp3_frame_header.h"

#include <QByteArrayView>
#include <optional>

namespace mp3 {

struct Frame {
    qsizetype at = 0;
    FrameHeader header;
};

// The first frame at or after `from` whose sync word is confirmed: a frame of
// the same stream follows it, or the audio ends exactly behind it (random
// bytes often look like one header). Of `stream` when one is given.
std::optional<Frame> findFrame(QByteArrayView file, qsizetype from, qsizetype end, const FrameHeader* stream);

// How many pieces a walk over that many bytes is worth: one per 16 MiB, at
// most one per core and 8.
unsigned walkPieces(qsizetype bytes);

// The samples of every whole frame of `first`'s stream from `first` up to
// `end`, passing over garbage as a decoder would. The pieces are walked side
// by side; where two do not meet at the same frame the rest is walked again
// in one piece, so the count is the same for any number of pieces.
quint64 walkedSamples(QByteArrayView file, const Frame& first, qsizetype end, unsigned pieces);

} // namespace mp3
