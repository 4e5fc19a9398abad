#include "player/position_turn.h"

#include <cmath>

std::optional<std::chrono::nanoseconds> untilShownSecondsTurn(double position)
{
    if (!std::isfinite(position))
        return std::nullopt;
    const double shown = std::nearbyint(position);
    const double half = shown + 0.5;
    // Rounded up, so the moment found is never before the turn.
    const auto wait = std::chrono::nanoseconds(static_cast<std::chrono::nanoseconds::rep>(std::ceil((half - position) * 1e9)));
    const bool stillShownAtTheHalf = std::fmod(shown, 2.0) == 0.0;
    return stillShownAtTheHalf ? wait + std::chrono::nanoseconds(1) : wait;
}
