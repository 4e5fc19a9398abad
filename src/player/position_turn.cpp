#include "player/position_turn.h"

#include <cmath>
#include <cstdint>

namespace {
// Beyond this a position in nanoseconds no longer fits 64 bits.
constexpr double kLargestSeconds = 9e9;
constexpr std::int64_t kSecond = 1'000'000'000;
}

// Counted in whole nanoseconds, the unit players keep their clocks in, so the
// moment found is the turn itself and not a rounding of it.
std::optional<std::chrono::nanoseconds> untilShownSecondsTurn(double position)
{
    if (!std::isfinite(position) || std::abs(position) > kLargestSeconds)
        return std::nullopt;
    const auto shown = static_cast<std::int64_t>(std::nearbyint(position));
    const std::int64_t half = shown * kSecond + kSecond / 2;
    const bool stillShownAtTheHalf = shown % 2 == 0;
    const std::int64_t wait = half - std::llround(position * 1e9) + (stillShownAtTheHalf ? 1 : 0);
    return std::chrono::nanoseconds(wait);
}
