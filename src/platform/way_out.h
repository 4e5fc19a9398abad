#pragma once

#include <functional>

// Every way out of the program takes first what others see of it (its
// windows, its names on the session bus): a thread held in a read that never
// returns keeps the process from ending, and must not keep those too.
namespace wayOut {

// Run on the way out, in the order added, after the windows are hidden.
void add(std::function<void()> step);
// Hides every window and runs the steps, once; a later call does nothing.
void withdraw();
// Exit: withdraws, then ends the process at once, whatever its threads do.
[[noreturn]] void leaveAtOnce(int status);
// SIGTERM, SIGINT and SIGHUP withdraw on the window's thread, then end the
// process as the signal does. Call once, with the application made.
void onTerminationSignals();

}
