/*
 * Reads the eight bytes after a WAVE data chunk to tell an empty, nameless chunk from a real one.
 */
#include "player/engine/faults/zeroed_wave_tail.h"

#include <QtEndian>
#include <algorithm>

namespace {

constexpr qsizetype kChunkHeaderBytes = 8;

// A chunk's name is four printable ASCII characters.
bool isChunkName(const QByteArray& name)
{
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

} // namespace

bool zeroedChunkFollowsData(const WaveHeader& header, const TrackBytes& file)
{
    // Chunks start at even distances: 5 data bytes from 44 put the next header at 44 + 5 + 1 = 50.
    const quint64 afterData = header.dataStart + header.dataBytes + (header.dataBytes % 2);
    const QByteArray next = file.read(qsizetype(afterData), kChunkHeaderBytes);
    if (next.size() < kChunkHeaderBytes)
        return false;
    // Both tests are needed, since a chunk with a printable name may rightly be empty.
    return !isChunkName(next.left(4)) && qFromLittleEndian<quint32>(next.constData() + 4) == 0;
}
