#pragma once

#include "player/engine/track/mp3/mp3_bytes.h"

#include <algorithm>

// Bytes in memory whose every read is counted, so a reader that walks a
// size claimed in the file instead of the bytes there are is caught.
// Header only: the fuzz targets build without the test support library.
class CountedBytes final : public TrackBytes {
public:
    explicit CountedBytes(QByteArrayView bytes) : inner_(bytes) {}
    qsizetype size() const override { return inner_.size(); }
    QByteArray read(qsizetype at, qsizetype count) const override
    {
        largestRead = std::max(largestRead, count);
        ++reads;
        return inner_.read(at, count);
    }

    mutable qsizetype largestRead = 0;
    mutable int reads = 0;

private:
    TrackBytesInMemory inner_;
};

// An Ogg page is at most 27 + 255 + 255 * 255 bytes: no reader of a header asks more at once.
inline constexpr qsizetype kLargestHeaderRead = 65307;
