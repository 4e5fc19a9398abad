#pragma once

#include "player/engine/track/wave_header.h"

// wavparse in GStreamer 1.22 (Debian 12), reading by pulls, stops at a data
// chunk of odd length whose pad byte ends the file: "Couldn't pull header",
// then the end of the stream before a single sample (sox writes such a file
// for any odd count of 8-bit mono samples). Pushed, it reads the chunk as its
// header gives it, but then fails on a valid file with an empty chunk before
// "fmt " ("The stream is of a different type than handled by this element"),
// which it pulls well. So only a file whose data ends one byte before the file
// does is pushed. test_gstreamer_faults fails once either reading changes.

// Such a file, of `fileBytes`, is to be pushed (WavePushReading).
bool endsWithPadOfOddData(const WaveHeader& header, qsizetype fileBytes);
