/*
 * Copies out the requested range, clamped to the view's end; out-of-range starts give an empty
 * array.
 */
#include "player/engine/track/mp3/mp3_bytes.h"

#include <algorithm>

QByteArray TrackBytesInMemory::read(qsizetype at, qsizetype count) const
{
    if (at < 0 || at >= bytes_.size() || count <= 0)
        return {};
    return bytes_.sliced(at, std::min(count, bytes_.size() - at)).toByteArray();
}
