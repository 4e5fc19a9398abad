/*
 * Waits on its own thread until finish() sets the flag, calling release at each timeout. The
 * destructor finishes too, so the thread is joined before the members it uses go.
 */
#include "support/watchdog.h"

Watchdog::Watchdog(std::chrono::seconds patience, std::function<void()> release)
    : thread_([this, patience, release = std::move(release)] {
        std::unique_lock<std::mutex> lock(mutex_);
        auto wait = std::chrono::milliseconds(patience);
        while (!done_.wait_for(lock, wait, [this] { return finished_; })) {
            fired_ = true;
            // Runs with the mutex held, so release must not call finish().
            release();
            wait = std::chrono::milliseconds(100);
        }
    })
{
}

Watchdog::~Watchdog()
{
    finish();
}

bool Watchdog::finish()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    done_.notify_all();
    if (thread_.joinable())
        thread_.join();
    return fired_;
}
