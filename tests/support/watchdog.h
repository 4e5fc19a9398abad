#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Runs release after a while, and again every tenth of a second, until the
// test gets there, so a call that blocks fails the test instead of hanging it.
class Watchdog {
public:
    Watchdog(std::chrono::seconds patience, std::function<void()> release);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // True when the watchdog had to step in.
    bool finish();

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    bool fired_ = false;
    std::thread thread_;
};
