#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

// The window reads the position a hundred times a second or more; asking the
// pipeline each time costs more than the playback itself. Between two answers
// a playing stream moves with the clock, so most reads are answered from the
// last one.
class PositionEstimate {
public:
    using Clock = std::chrono::steady_clock;
    using Nanoseconds = std::uint64_t;
    static constexpr std::chrono::milliseconds kAskAgainAfter{100};

    // Forgets the last answer: the next read asks the pipeline.
    void forget() { anchor_.reset(); }
    void setRunning(bool running);
    void remember(Nanoseconds position, Clock::time_point at) { anchor_ = Anchor{position, at}; }
    // The position at that moment, or nothing when the pipeline must be asked.
    std::optional<Nanoseconds> at(Clock::time_point now) const;

private:
    struct Anchor {
        Nanoseconds position;
        Clock::time_point at;
    };
    std::optional<Anchor> anchor_;
    bool running_ = false;
};
