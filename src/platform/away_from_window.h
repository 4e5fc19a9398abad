#pragma once

#include <QEventLoop>
#include <QMetaObject>

#include <optional>
#include <thread>
#include <utility>

// Runs work that may wait on a file (a share that has gone away holds a read
// for as long as it likes) on a thread of its own, while the window's thread
// goes on answering its window manager and repainting, and delivering
// timers and the player's notices, as during a modal wait. The user's input
// waits until the work is done, as it would for the command itself. The
// thread is joined before the result is given back.
template <typename Work>
auto awayFromWindow(Work work) -> decltype(work())
{
    std::optional<decltype(work())> result;
    QEventLoop loop;
    std::thread worker([&] {
        result.emplace(work());
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return std::move(*result);
}
