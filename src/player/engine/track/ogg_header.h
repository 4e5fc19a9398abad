#pragma once

#include "player/engine/track/codec_header.h"
#include "player/engine/track/mp3/mp3_bytes.h"

// An Ogg file's first pages, each a stream's beginning: the first Vorbis
// identification header or OpusHead among them gives what the file decodes to.
CodecHeader readOggHeader(const TrackBytes& file);

// The rate opusdec decodes at: of the rates Opus has, the nearest to the
// one the encoder was given (48 kHz when it was not told).
int opusDecodedRate(quint32 inputRate);
