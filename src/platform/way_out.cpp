/*
 * Gathers steps to run before the process ends, and runs them after hiding the windows, whether
 * the end comes from a call or from a termination signal. A signal's handler only writes the
 * signal's number to a pipe; a notifier on the application's thread reads it there and withdraws,
 * since widgets must not be touched from a handler.
 */
#include "platform/way_out.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
std::vector<std::function<void()>>& steps()
{
    static std::vector<std::function<void()>> added;
    return added;
}

// The signals caught, handed from their handler to the window's thread.
int signalPipe[2] = {-1, -1};

void noteSignal(int number)
{
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

void endAsSignalled(int number)
{
    wayOut::withdraw();
    // The default action goes back first: with noteSignal still in place, raise() would only write
    // to the pipe again.
    std::signal(number, SIG_DFL);
    std::raise(number);
    std::_Exit(128 + number);
}

void hideWindows()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    // Unmapped on the screen now, not at the next turn of a loop that may not come.
    QGuiApplication::sync();
}
}

namespace wayOut {

void add(std::function<void()> step)
{
    steps().push_back(std::move(step));
}

void withdraw()
{
    hideWindows();
    // The list is emptied before the first step runs, so a step that itself calls withdraw() finds
    // none left to repeat.
    for (const std::function<void()>& step : std::exchange(steps(), {}))
        step();
}

void leaveAtOnce(int status)
{
    withdraw();
    std::_Exit(status);
}

void onTerminationSignals()
{
    // Non-blocking, so that a full pipe cannot stall the handler.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        unsigned char byte = 0;
        if (::read(signalPipe[0], &byte, 1) == 1)
            endAsSignalled(byte);
    });
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        sigaction(number, &action, nullptr);
}

}
