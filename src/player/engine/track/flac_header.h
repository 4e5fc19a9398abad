#pragma once

#include "player/engine/track/codec_header.h"
#include "player/engine/track/mp3/mp3_bytes.h"

// A native FLAC file's STREAMINFO, the metadata block every such file starts
// with, and the walk over the blocks after it to where the frames begin.
struct FlacStreamInfo {
    int maxBlockSize = 0;
    qsizetype maxFrameBytes = 0; // 0 when the encoder did not know it
    quint32 sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    quint64 totalSamples = 0; // 0 when the encoder did not know it
};

struct FlacMetadata {
    std::optional<FlacStreamInfo> streamInfo;
    // Where the first frame begins; -1 when the walk gave up before the last block.
    qint64 audioStart = -1;
    QString damage;
};

// Each block header is read, never its body: a huge picture or comment costs one read.
FlacMetadata readFlacMetadata(const TrackBytes& file);
CodecHeader flacCodecHeader(const FlacMetadata& metadata);
