/*
 * Converts hundredths of a decibel to linear factors for volume and balance, and a stream's gain
 * back.
 */
#include "player/engine/audio_gain.h"

#include "player/media_player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr int kSilent = -10000;

double decibelsToFactor(int hundredthsOfDb)
{
    // Twenty decibels are a factor of ten in amplitude, hence 2000: -600 gives about 0.501.
    return std::pow(10.0, hundredthsOfDb / 2000.0);
}
} // namespace

double linearGain(int hundredthsOfDb)
{
    return hundredthsOfDb <= kSilent ? 0.0 : decibelsToFactor(std::min(hundredthsOfDb, 0));
}

float panoramaFor(int balance)
{
    const int clamped = std::clamp(balance, kFullLeftBalance, kFullRightBalance);
    // The simple method scales the opposite channel by 1 - |p|.
    const double magnitude = 1.0 - decibelsToFactor(-std::abs(clamped));
    // A balance of 0 gives exactly 0, which the passthrough test for the centre relies on.
    return float(clamped < 0 ? -magnitude : magnitude);
}

int heardVolume(int setHundredthsOfDb, double streamGain)
{
    // A gain of 0 has no logarithm and is taken as silent.
    const int heard =
        streamGain > 0 ? std::clamp(int(std::lround(2000 * std::log10(streamGain))), kSilent, 0) : kSilent;
    return std::abs(heard - std::clamp(setHundredthsOfDb, kSilent, 0)) <= 1 ? setHundredthsOfDb : heard;
}
