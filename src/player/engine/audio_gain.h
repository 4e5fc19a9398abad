#pragma once

// The window's hundredths of a decibel as the factors GStreamer expects.

// Linear amplitude for playbin's volume; -10000 and below are silent.
double linearGain(int hundredthsOfDb);

// audiopanorama's "panorama" (method=simple) for a balance slider's value:
// the opposite channel is attenuated by |balance|/100 dB, the other untouched.
float panoramaFor(int balance);
