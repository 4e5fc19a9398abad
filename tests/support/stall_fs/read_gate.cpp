/*
 * Holds callers of pass on a condition variable until the mode, the end of the file system or
 * their own giving up lets them go. Commands change the mode under the same mutex and wake the
 * waiters, which judge it afresh against their arrival time. Each report is made under that mutex
 * too, so reports follow the order of changes.
 */
#include "read_gate.h"

#include <algorithm>
#include <sstream>

namespace {
// How often a held read looks whether the file system has ended or its reader gave up.
constexpr std::chrono::milliseconds kEndLookEvery{100};
}

ReadGate::ReadGate(Watcher watcher, std::function<bool()> ended)
    : watcher_(std::move(watcher)), ended_(std::move(ended))
{
    tell();
}

bool ReadGate::command(const std::string& line)
{
    std::istringstream words(line);
    std::string verb;
    std::string extra;
    long milliseconds = 0;
    words >> verb;
    const bool slow = verb == "slow";
    if (slow && !(words >> milliseconds && milliseconds >= 0))
        return false;
    // Trailing words are refused as well: "stall now" changes nothing.
    if ((!slow && verb != "go" && verb != "stall" && verb != "hang") || words >> extra)
        return false;
    std::lock_guard lock(mutex_);
    mode_ = slow ? Mode::slow : verb == "stall" ? Mode::stall : verb == "hang" ? Mode::hang : Mode::go;
    delay_ = std::chrono::milliseconds(milliseconds);
    modeText_ = slow ? "slow " + std::to_string(milliseconds) : verb;
    tell();
    changed_.notify_all();
    return true;
}

bool ReadGate::pass(const std::function<bool()>& givenUp)
{
    const Clock::time_point arrived = Clock::now();
    std::unique_lock lock(mutex_);
    if (mayPass(arrived))
        return true;
    ++held_;
    tell();
    // Giving up does not end a wait in hang mode; the end of the file system does.
    while (!mayPass(arrived) && !ended_() && !(givenUp() && mode_ != Mode::hang))
        changed_.wait_until(lock, nextLook(arrived));
    const bool passed = mayPass(arrived) || ended_();
    --held_;
    tell();
    return passed;
}

bool ReadGate::mayPass(Clock::time_point arrived) const
{
    switch (mode_) {
    case Mode::go:
        return true;
    case Mode::stall:
    case Mode::hang:
        return false;
    case Mode::slow:
        return Clock::now() >= arrived + delay_;
    }
    return true;
}

ReadGate::Clock::time_point ReadGate::nextLook(Clock::time_point arrived) const
{
    const Clock::time_point look = Clock::now() + kEndLookEvery;
    // With "slow 250" a read looks after about 100 and 200 ms, then at 250 rather than 300.
    return mode_ == Mode::slow ? std::min(look, arrived + delay_) : look;
}

void ReadGate::tell() const
{
    watcher_(modeText_ + "\nheld " + std::to_string(held_) + "\n");
}
