#pragma once

#include "platform/forms/forms_timer.h"

#include <chrono>

// A clock that moves only when the test moves it, shared by a fake player and
// the window's timer so both see the same time.
class ScriptedClock {
public:
    using Clock = FormsTimer::Clock;

    Clock::time_point now() const { return now_; }
    void advance(std::chrono::nanoseconds by) { now_ += by; }
    FormsTimer::Now reader() const
    {
        return [this] { return now_; };
    }

private:
    Clock::time_point now_{};
};
