#pragma once

#include <chrono>
#include <optional>

// How long a position moving with the clock keeps the whole seconds the window
// shows for it (rounded halves to even: an even second still shows at its
// half, an odd one turns there). Nothing for a position that is not finite.
std::optional<std::chrono::nanoseconds> untilShownSecondsTurn(double position);
