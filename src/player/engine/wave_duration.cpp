/*
 * Works out how long an ADPCM WAV plays from its header alone. adpcmWaveDuration checks the
 * RIFF/WAVE opening, then walks the chunks, keeping the format tag and rate from "fmt " and the
 * count from "fact", and finally divides count by rate. Each read goes on from where the last left
 * the stream, so their order matters.
 */
#include "player/engine/wave_duration.h"

#include <QtEndian>
#include <array>
#include <fstream>
#include <optional>

namespace {

constexpr quint16 kMicrosoftAdpcm = 0x0002;
constexpr quint16 kImaAdpcm = 0x0011;
// Enough for any header ahead of the data; a longer walk is not a WAV we know.
constexpr int kMostChunks = 64;

struct ChunkHeader {
    std::array<char, 4> id;
    quint32 size;
};

std::optional<ChunkHeader> readChunkHeader(std::ifstream& file)
{
    std::array<char, 8> bytes{};
    if (!file.read(bytes.data(), bytes.size()))
        return std::nullopt;
    ChunkHeader header{};
    std::copy_n(bytes.begin(), 4, header.id.begin());
    header.size = qFromLittleEndian<quint32>(bytes.data() + 4);
    return header;
}

bool is(const std::array<char, 4>& id, const char (&name)[5])
{
    // name has five characters with its closing NUL; only the four of id are compared.
    return std::equal(id.begin(), id.end(), name);
}

} // namespace

GstClockTime adpcmWaveDuration(const QByteArray& localPath)
{
    std::ifstream file(localPath.constData(), std::ios::binary);
    std::array<char, 4> form{};
    const auto riff = readChunkHeader(file);
    if (!riff || !is(riff->id, "RIFF") || !file.read(form.data(), form.size()) || !is(form, "WAVE"))
        return GST_CLOCK_TIME_NONE;
    quint16 formatTag = 0;
    quint32 rate = 0;
    // Optional, so that a stated count of zero differs from no fact chunk.
    std::optional<quint32> samples;
    for (int chunk = 0; chunk < kMostChunks; ++chunk) {
        const auto header = readChunkHeader(file);
        if (!header || is(header->id, "data"))
            break;
        std::array<char, 8> start{};
        const std::streamoff read = std::min<quint32>(header->size, start.size());
        if (!file.read(start.data(), read))
            break;
        if (is(header->id, "fmt ") && read == 8) {
            formatTag = qFromLittleEndian<quint16>(start.data());
            rate = qFromLittleEndian<quint32>(start.data() + 4);
        } else if (is(header->id, "fact") && read >= 4) {
            samples = qFromLittleEndian<quint32>(start.data());
        }
        // Odd-sized chunks carry a pad byte: size 5 with 5 read skips 1 more, size 20 with 8 read
        // skips 12.
        file.seekg(std::streamoff(header->size) + (header->size & 1) - read, std::ios::cur);
    }
    if ((formatTag != kMicrosoftAdpcm && formatTag != kImaAdpcm) || rate == 0 || !samples)
        return GST_CLOCK_TIME_NONE;
    // 441000 samples at 44100 Hz give 10 s, as 10000000000 ns.
    return gst_util_uint64_scale(*samples, GST_SECOND, rate);
}
