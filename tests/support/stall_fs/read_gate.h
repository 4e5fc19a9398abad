#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

// What every read and write of the file system waits for: nothing ("go"), a release
// ("stall"; "hang" holds even a reader that was signalled, as a server that
// ignores the kernel's interrupts does), or a fixed delay ("slow N", N ms). Tells each change of the mode
// and of the number of reads held to a watcher, as "<mode>\nheld <n>\n".
class ReadGate {
public:
    using Watcher = std::function<void(const std::string& state)>;
    // ended is asked while reads are held: once true, they all pass, so a
    // reader never outlives the file system.
    ReadGate(Watcher watcher, std::function<bool()> ended);

    // Applies "go", "stall" or "slow N"; false for anything else.
    bool command(const std::string& line);
    // Holds the calling read as the mode says, or until the reader gives up
    // (then false).
    bool pass(const std::function<bool()>& givenUp);

private:
    using Clock = std::chrono::steady_clock;
    bool mayPass(Clock::time_point arrived) const;
    Clock::time_point nextLook(Clock::time_point arrived) const;
    void tell() const;

    enum class Mode { go, stall, hang, slow };
    Mode mode_ = Mode::go;
    std::chrono::milliseconds delay_{0};
    std::string modeText_ = "go";
    int held_ = 0;
    Watcher watcher_;
    std::function<bool()> ended_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
};
