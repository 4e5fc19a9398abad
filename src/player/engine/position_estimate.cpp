/*
 * Answers position reads from the last remembered position, moved on by the clock while running.
 */
#include "player/engine/position_estimate.h"

void PositionEstimate::setRunning(bool running)
{
    running_ = running;
    // An older anchor would count paused time as played.
    forget();
}

std::optional<PositionEstimate::Nanoseconds> PositionEstimate::at(Clock::time_point now) const
{
    if (!anchor_)
        return std::nullopt;
    if (!running_)
        return anchor_->position;
    const auto elapsed = now - anchor_->at;
    // An age of exactly 100 ms is already too old.
    if (elapsed < Clock::duration::zero() || elapsed >= kAskAgainAfter)
        return std::nullopt;
    return anchor_->position
        + static_cast<Nanoseconds>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
}
