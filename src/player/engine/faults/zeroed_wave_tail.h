#pragma once

#include "player/engine/track/mp3/mp3_bytes.h"
#include "player/engine/track/wave_header.h"

// wavparse in GStreamer 1.22 (Debian 12), reading by pulls, looks for more
// chunks after the data chunk, and a run of zero bytes there reads as empty
// chunks of eight bytes each: it walks them all before its preroll ends. A
// 200 MB tail of zeros holds the open for 27 s, the 1 GB left after the data
// of a 5 GB sparse file whose RIFF and data sizes are 0xFFFFFFFF for minutes,
// and the file stays silent meanwhile. Pushed, it plays the data chunk at
// once. test_gstreamer_faults fails once pulling stops walking such a tail.

// Such a file, its data chunk followed by an empty chunk whose name is not
// one (NUL bytes, say), is to be pushed (WavePushReading).
bool zeroedChunkFollowsData(const WaveHeader& header, const TrackBytes& file);
