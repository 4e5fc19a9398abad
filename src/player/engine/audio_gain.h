#pragma once

// The window's hundredths of a decibel as the factors GStreamer expects.

// Linear amplitude for playbin's volume; -10000 and below are silent.
double linearGain(int hundredthsOfDb);

// audiopanorama's "panorama" (method=simple) for a balance slider's value:
// the opposite channel is attenuated by |balance|/100 dB, the other untouched.
float panoramaFor(int balance);

// What a stream's gain, as the sound server reports it, says of the volume in
// hundredths of a decibel. The server keeps a gain to within a few
// thousandths of a decibel, so one within a hundredth of what was set is
// what was set; a gain above full reads as full, the loudest the player sets.
int heardVolume(int setHundredthsOfDb, double streamGain);
