#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPromise>

#include <thread>
#include <utility>

// Runs work that may wait on a file (a share that has gone away holds a read
// for as long as it likes) on a thread of its own, and hands its result to
// done on context's thread, from its event loop: the thread that asked goes
// on at once. The thread is never joined: once context has gone nothing is
// handed back, and a read that never returns holds nobody up on the way out.
// So work owns all it uses, and never throws.
template <typename Work, typename Done>
void awayFromWindow(QObject& context, Work work, Done done)
{
    using Result = decltype(work());
    auto* watcher = new QFutureWatcher<Result>(&context);
    // The result is read, not taken: taking it turns the future back to no
    // state, and the promise, let go on the work's thread a moment later,
    // would then cancel and finish it again, a second finished while done
    // still runs (a message box's loop) with no result to hand.
    QObject::connect(watcher, &QFutureWatcherBase::finished, &context, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(watcher->future().result());
    });
    QPromise<Result> promise;
    watcher->setFuture(promise.future());
    promise.start();
    std::thread([promise = std::move(promise), work = std::move(work)]() mutable {
        promise.addResult(work());
        promise.finish();
    }).detach();
}
