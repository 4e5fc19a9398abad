/*
 * Converts between the player's decibels and MPRIS's linear volume, one function for each
 * direction.
 */
#include "player/media_keys/mpris_volume.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kSilent = -10000;
constexpr int kFull = 0;
constexpr double kHundredthsOfDbPerDecade = 2000;
}

double mprisVolumeFor(int hundredthsOfDb)
{
    if (hundredthsOfDb <= kSilent)
        return 0.0;
    return std::pow(10.0, hundredthsOfDb / kHundredthsOfDbPerDecade);
}

std::optional<int> playerVolumeForMpris(double volume)
{
    if (!std::isfinite(volume))
        return std::nullopt;
    // Must precede the logarithm, which is not finite here.
    if (volume <= 0)
        return kSilent;
    // 0.5 gives -602.06, rounded to -602; 2.0 gives 602, clamped to 0.
    const double hundredthsOfDb = std::round(kHundredthsOfDbPerDecade * std::log10(volume));
    return int(std::clamp<double>(hundredthsOfDb, kSilent, kFull));
}
