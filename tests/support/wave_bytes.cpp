/*
 * Assembles RIFF files from the inside out: littleEndian packs the fields, riffChunk puts an id
 * and a size in front of a body, and waveFile wraps the finished chunks in an outer one.
 */
#include "support/wave_bytes.h"

#include <QDataStream>
#include <QIODevice>

QByteArray littleEndian(std::initializer_list<std::pair<quint32, int>> fields)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    for (const auto& [value, width] : fields)
        width == 2 ? out << quint16(value) : out << value;
    return bytes;
}

QByteArray riffChunk(const QByteArray& id, const QByteArray& body, bool padded)
{
    QByteArray chunk = id + littleEndian({{quint32(body.size()), 4}}) + body;
    // The size written above leaves the pad out: a 3-byte body says 3 and takes 4.
    if (padded && body.size() % 2)
        chunk.append('\0');
    return chunk;
}

QByteArray waveFile(const QByteArray& chunks)
{
    return riffChunk("RIFF", QByteArrayLiteral("WAVE") + chunks, false);
}

QByteArray unsigned8MonoFormat(quint32 rate)
{
    constexpr quint32 kPcm = 1;
    // One byte a frame, so the bytes per second equal the rate.
    return riffChunk("fmt ", littleEndian({{kPcm, 2}, {1, 2}, {rate, 4}, {rate, 4}, {1, 2}, {8, 2}}));
}
