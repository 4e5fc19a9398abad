#include "player/engine/track/au_header.h"

#include <QtEndian>
#include <algorithm>

namespace {

constexpr qsizetype kHeaderBytes = 24;
constexpr quint32 kMagic = 0x2e736e64; // ".snd"
// filesrc's block: auparse skips the header only within the first buffer.
constexpr qsizetype kFirstBufferBytes = 4096;
constexpr quint32 kLowestRate = 8000;
constexpr quint32 kHighestRate = 192000;

// The bytes of one sample of every channel; 0 for ADPCM and what auparse refuses.
qsizetype frameBytes(const AuFields& fields)
{
    const qsizetype channels = fields.channels;
    switch (fields.encoding) {
    case 1: // mu-law
    case 2: // 8-bit linear
    case 27: // A-law
        return channels;
    case 3:
        return 2 * channels;
    case 4:
        return 3 * channels;
    case 5: // 32-bit linear
    case 6: // 32-bit float
        return 4 * channels;
    case 7:
        return 8 * channels;
    default:
        return 0;
    }
}

bool playable(const AuFields& fields)
{
    return fields.rate >= kLowestRate && fields.rate <= kHighestRate && fields.channels >= 1
        && fields.channels <= 2;
}

qsizetype playedBytes(const AuFields& fields, qsizetype fileBytes)
{
    const bool skipped = qsizetype(fields.dataOffset) <= std::min(kFirstBufferBytes, fileBytes);
    return skipped ? fileBytes - fields.dataOffset : fileBytes;
}

} // namespace

// Big-endian words: magic, data offset, data size (never read), encoding, rate, channels.
std::optional<AuFields> readAuFields(const TrackBytes& file)
{
    const QByteArray header = file.read(0, kHeaderBytes);
    if (header.size() < kHeaderBytes || qFromBigEndian<quint32>(header.constData()) != kMagic)
        return std::nullopt;
    const auto word = [&](int index) { return qFromBigEndian<quint32>(header.constData() + 4 * index); };
    return AuFields{word(1), word(3), word(4), word(5)};
}

GstClockTime auDuration(const AuFields& header, qsizetype fileBytes)
{
    const qsizetype bytesPerFrame = frameBytes(header);
    if (!playable(header) || bytesPerFrame == 0)
        return GST_CLOCK_TIME_NONE;
    const quint64 frames = quint64(playedBytes(header, fileBytes) / bytesPerFrame);
    return gst_util_uint64_scale(frames, GST_SECOND, header.rate);
}

GstClockTime auDuration(const TrackBytes& file)
{
    const std::optional<AuFields> header = readAuFields(file);
    return header ? auDuration(*header, file.size()) : GST_CLOCK_TIME_NONE;
}
