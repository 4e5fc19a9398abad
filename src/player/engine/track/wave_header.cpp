/*
 * Walks a RIFF WAVE file's chunks from byte 12 up to "data", and turns the fact chunk's count into
 * a length for two ADPCM kinds. For each chunk readWaveHeader reads the header and the start of
 * the body together, and learnFrom picks out the fields. Chunks after "data" are not looked at, so
 * a fact chunk there leaves factSamples empty.
 */
#include "player/engine/track/wave_header.h"

#include <QtEndian>
#include <algorithm>

namespace {

// Enough for any header ahead of the data; a longer walk is not a WAV we know.
constexpr int kMostChunks = 64;
constexpr qsizetype kChunkHeaderBytes = 8;
// What the format and fact chunks say lies in the first bytes of their bodies.
constexpr qsizetype kBodyBytesRead = 16;

bool isWaveForm(const TrackBytes& file)
{
    const QByteArray form = file.read(0, 12);
    return form.size() == 12 && form.startsWith("RIFF") && form.mid(8) == "WAVE";
}

void learnFrom(const QByteArray& id, const QByteArray& start, WaveHeader& header)
{
    if (id == "fmt " && start.size() >= 8) {
        header.formatTag = qFromLittleEndian<quint16>(start.constData());
        header.channels = qFromLittleEndian<quint16>(start.constData() + 2);
        header.sampleRate = qFromLittleEndian<quint32>(start.constData() + 4);
        // The bit depth is at bytes 14 and 15, so a shorter format chunk leaves it 0.
        if (start.size() >= 16)
            header.bitsPerSample = qFromLittleEndian<quint16>(start.constData() + 14);
    } else if (id == "fact" && start.size() >= 4) {
        header.factSamples = qFromLittleEndian<quint32>(start.constData());
    }
}

constexpr quint16 kMicrosoftAdpcm = 0x0002;
constexpr quint16 kImaAdpcm = 0x0011;

} // namespace

GstClockTime adpcmWaveDuration(const WaveHeader& header)
{
    // The rate is the divisor below, so zero is turned away first; 88200 samples at 44100 Hz give
    // 2 s.
    if ((header.formatTag != kMicrosoftAdpcm && header.formatTag != kImaAdpcm) || header.sampleRate == 0
        || !header.factSamples)
        return GST_CLOCK_TIME_NONE;
    return gst_util_uint64_scale(*header.factSamples, GST_SECOND, header.sampleRate);
}

std::optional<WaveHeader> readWaveHeader(const TrackBytes& file)
{
    if (!isWaveForm(file))
        return std::nullopt;
    WaveHeader header;
    qint64 at = 12;
    for (int chunk = 0; chunk < kMostChunks; ++chunk) {
        const QByteArray bytes = file.read(qsizetype(at), kChunkHeaderBytes + kBodyBytesRead);
        // Only the eight header bytes are required yet, as a short data chunk may end the file.
        if (bytes.size() < kChunkHeaderBytes)
            return std::nullopt;
        const QByteArray id = bytes.left(4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + 4);
        if (id == "data") {
            header.dataStart = quint64(at + kChunkHeaderBytes);
            header.dataBytes = size;
            return header;
        }
        // Limits learnFrom to the chunk's own body: a 4-byte fact chunk passes 4 bytes, not the
        // next chunk's header.
        const qsizetype read = std::min<qsizetype>(size, kBodyBytesRead);
        if (bytes.size() < kChunkHeaderBytes + read)
            return std::nullopt;
        learnFrom(id, bytes.mid(kChunkHeaderBytes, read), header);
        // Bodies are padded to an even length: a 5-byte one at 12 puts the next chunk at 12 + 8 +
        // 5 + 1 = 26. The 64-bit sum keeps a size near 4 GiB from wrapping.
        at += kChunkHeaderBytes + qint64(size) + (size & 1);
    }
    return std::nullopt;
}
