#include "player/engine/track/flac_header.h"

#include <QtEndian>

namespace {

constexpr qsizetype kMagicBytes = 4;
constexpr qsizetype kBlockHeaderBytes = 4;
constexpr qsizetype kStreamInfoBytes = 34;
constexpr int kStreamInfoType = 0;
constexpr int kInvalidType = 127;
// A file of tiny blocks is walked this far and no further (each block is a
// read; 10 000 padding blocks is a hostile file that still plays): past it,
// where the frames begin is left unsaid.
constexpr int kMostBlocksWalked = 20000;

struct BlockHeader {
    bool last = false;
    int type = 0;
    qint64 bytes = 0;
};

std::optional<BlockHeader> blockHeaderAt(const TrackBytes& file, qint64 at)
{
    const QByteArray bytes = file.read(at, kBlockHeaderBytes);
    if (bytes.size() < kBlockHeaderBytes)
        return std::nullopt;
    const auto byte = [&](int index) { return quint8(bytes[index]); };
    return BlockHeader{(byte(0) & 0x80) != 0, byte(0) & 0x7F, qint64(byte(1)) << 16 | byte(2) << 8 | byte(3)};
}

// Block sizes (2 x 16 bits) and frame sizes (2 x 24 bits), then sample rate
// (20 bits), channels - 1 (3), bits - 1 (5), total samples (36).
FlacStreamInfo parseStreamInfo(const QByteArray& block)
{
    const char* bytes = block.constData();
    const quint64 packed = qFromBigEndian<quint64>(bytes + 10);
    FlacStreamInfo info;
    info.maxBlockSize = qFromBigEndian<quint16>(bytes + 2);
    info.maxFrameBytes = qsizetype(qFromBigEndian<quint32>(bytes + 6) & 0xFFFFFF);
    info.sampleRate = quint32(packed >> 44);
    info.channels = int((packed >> 41) & 0x7) + 1;
    info.bitsPerSample = int((packed >> 36) & 0x1F) + 1;
    info.totalSamples = packed & 0xFFFFFFFFFULL;
    return info;
}

qint64 walkToFrames(const TrackBytes& file, qint64 at)
{
    for (int walked = 0; walked < kMostBlocksWalked; ++walked) {
        const std::optional<BlockHeader> block = blockHeaderAt(file, at);
        if (!block || block->type == kInvalidType)
            return -1;
        at += kBlockHeaderBytes + block->bytes;
        if (block->last)
            return at <= file.size() ? at : -1;
    }
    return -1;
}

} // namespace

FlacMetadata readFlacMetadata(const TrackBytes& file)
{
    FlacMetadata metadata;
    const std::optional<BlockHeader> first = blockHeaderAt(file, kMagicBytes);
    if (!first || first->type != kStreamInfoType || first->bytes != kStreamInfoBytes) {
        metadata.damage = QStringLiteral("It does not start with a FLAC header (STREAMINFO).");
        return metadata;
    }
    const QByteArray block = file.read(kMagicBytes + kBlockHeaderBytes, kStreamInfoBytes);
    if (block.size() < kStreamInfoBytes) {
        metadata.damage = QStringLiteral("Its FLAC header (STREAMINFO) is cut short.");
        return metadata;
    }
    const FlacStreamInfo info = parseStreamInfo(block);
    // What flacparse refuses; every other field it takes as it is.
    if (info.sampleRate == 0) {
        metadata.damage = QStringLiteral("Its FLAC header (STREAMINFO) gives no sample rate.");
        return metadata;
    }
    metadata.streamInfo = info;
    metadata.audioStart = first->last ? kMagicBytes + kBlockHeaderBytes + kStreamInfoBytes
                                      : walkToFrames(file, kMagicBytes + kBlockHeaderBytes + kStreamInfoBytes);
    return metadata;
}

CodecHeader flacCodecHeader(const FlacMetadata& metadata)
{
    if (!metadata.streamInfo)
        return CodecHeader::damaged(metadata.damage);
    const FlacStreamInfo& info = *metadata.streamInfo;
    return {DecodedAudio{QByteArrayLiteral("flac"), int(info.sampleRate), info.channels}, {}};
}
