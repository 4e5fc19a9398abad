/*
 * Finds where the sample data of a WAV file starts and gathers what the chunks ahead of it say of
 * its format and sample count. readWaveHeader checks the RIFF and WAVE marks, then walks the
 * chunks in file order while learnFrom fills the header from the first bytes of each. The walk
 * ends at the data chunk, so a chunk behind it adds nothing. A file that does not open, breaks off
 * early or has too many chunks gives nullopt.
 */
#include "player/engine/wave_header.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <fstream>

namespace {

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
    return std::equal(id.begin(), id.end(), name);
}

bool readWaveForm(std::ifstream& file)
{
    std::array<char, 4> form{};
    const auto riff = readChunkHeader(file);
    return riff && is(riff->id, "RIFF") && file.read(form.data(), form.size()) && is(form, "WAVE");
}

// Takes what the format and fact chunks say from the first bytes of the body.
void learnFrom(const ChunkHeader& chunk, const std::array<char, 16>& start, std::streamoff read,
               WaveHeader& header)
{
    if (is(chunk.id, "fmt ") && read >= 8) {
        header.formatTag = qFromLittleEndian<quint16>(start.data());
        header.channels = qFromLittleEndian<quint16>(start.data() + 2);
        header.sampleRate = qFromLittleEndian<quint32>(start.data() + 4);
        if (read >= 16)
            header.bitsPerSample = qFromLittleEndian<quint16>(start.data() + 14);
    } else if (is(chunk.id, "fact") && read >= 4) {
        header.factSamples = qFromLittleEndian<quint32>(start.data());
    }
}

} // namespace

std::optional<WaveHeader> readWaveHeader(const QByteArray& localPath)
{
    std::ifstream file(localPath.constData(), std::ios::binary);
    if (!readWaveForm(file))
        return std::nullopt;
    WaveHeader header;
    for (int chunk = 0; chunk < kMostChunks; ++chunk) {
        const auto chunkHeader = readChunkHeader(file);
        if (!chunkHeader)
            return std::nullopt;
        if (is(chunkHeader->id, "data")) {
            header.dataStart = quint64(file.tellg());
            header.dataBytes = chunkHeader->size;
            return header;
        }
        std::array<char, 16> start{};
        const std::streamoff read = std::min<quint32>(chunkHeader->size, start.size());
        if (!file.read(start.data(), read))
            return std::nullopt;
        learnFrom(*chunkHeader, start, read, header);
        // Skips the rest of the body and the pad byte that follows an odd size: a 7-byte chunk was
        // read whole, so 7 + 1 - 7 moves on by 1. The size is widened first, so one near 4 GiB
        // does not wrap around in 32 bits.
        file.seekg(std::streamoff(chunkHeader->size) + (chunkHeader->size & 1) - read, std::ios::cur);
    }
    return std::nullopt;
}
