#pragma once

#include "player/engine/track/codec_header.h"
#include "player/engine/track/mp3/mp3_bytes.h"

// An MP4 file's movie header (moov box), found by the boxes' sizes wherever
// it is (often behind the samples, at the end); its first track whose sample
// entry is AAC (mp4a), and that entry's AudioSpecificConfig (esds), which
// gives the rate and channels the decoder makes: the entry's own fields give
// the core's (half the rate of HE-AAC).
struct AacConfig {
    int rate = 0;
    int channels = 0; // 0: a program config element gives them
};

// Nothing when the bytes are not a configuration of a rate we know.
std::optional<AacConfig> parseAudioSpecificConfig(const QByteArray& bytes);

CodecHeader readMp4Header(const TrackBytes& file);
