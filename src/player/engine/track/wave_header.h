#pragma once

#include "player/engine/track/mp3/mp3_bytes.h"

#include <gst/gst.h>

#include <QByteArray>
#include <QtGlobal>
#include <optional>

// What a RIFF WAVE file's chunks say ahead of its samples.
struct WaveHeader {
    quint16 formatTag = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint16 bitsPerSample = 0;
    // The fact chunk's count of samples, where the file has one.
    std::optional<quint32> factSamples;
    // Where the data chunk's bytes begin, and how many its header gives.
    quint64 dataStart = 0;
    quint32 dataBytes = 0;
};

// The length the fact chunk counts, for IMA and Microsoft ADPCM files;
// GST_CLOCK_TIME_NONE for any other file.
GstClockTime adpcmWaveDuration(const WaveHeader& header);

// The chunks before "data", read from the file's start; nullopt when it is
// not a WAVE file or no data chunk is found within the first chunks.
std::optional<WaveHeader> readWaveHeader(const TrackBytes& file);
