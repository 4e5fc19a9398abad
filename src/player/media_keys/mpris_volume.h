#pragma once

#include <optional>

// MPRIS's Volume is the linear amplitude the player plays at, 10^(v/2000) for
// a player volume v in hundredths of a decibel: 1.0 is full volume (0), 0.0
// silence (-10000 and below). MPRIS has no mute: while muted its Volume is
// 0.0, what is heard, and a Volume set then unmutes at that level.
// A Volume below 0.056 (-25 dB, where the volume slider ends) reaches the
// player as it is, and the slider stops at its end: clamped to the slider,
// 0.0 would play at -25 dB, not in silence.

// Above 1.0 when a mixer has the player louder than full.
double mprisVolumeFor(int hundredthsOfDb);
// The player's level for a Volume set from outside: zero and below are
// silence, above 1.0 is full volume, the loudest the player plays; not a
// number or an infinity gives none.
std::optional<int> playerVolumeForMpris(double volume);
