#pragma once

#include <QString>

#include <cstdint>

// The whole seconds of the elapsed-time box: rounded halves to even into 16
// bits; a position beyond that range shows the nearest end (32767 or -32768),
// one that is not a number shows 0.
std::int16_t shownSeconds(double position);

// "m:q" with truncating division; a remainder of -1 shows as 0 (-1 s is "0:0").
QString elapsedTimeText(std::int16_t seconds);
