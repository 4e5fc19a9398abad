/*
 * Runs queued jobs one at a time: startNext makes the front read, awayFromWindow runs it and hands
 * back its result, and takeWhenFree passes that to guard_ and starts the next. reading_ stays true
 * until guard_ has returned, so at most one result waits in found_. A failure travels as a Read or
 * Take that rethrows, and so reaches guard_ in its turn. finishBy closes this path and drains what
 * is left on a thread of its own.
 */
#include "platform/reads_in_turn.h"

#include "platform/away_from_window.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <exception>
#include <thread>
#include <utility>
#include <vector>

namespace {
// A failure to start or of the read is told where its result would have been taken.
ReadsInTurn::Read startOrFailure(const ReadsInTurn::Start& start)
{
    try {
        return start();
    } catch (...) {
        return [failure = std::current_exception()]() -> ReadsInTurn::Take { std::rethrow_exception(failure); };
    }
}

ReadsInTurn::Take readOrFailure(const ReadsInTurn::Read& read)
{
    try {
        return read();
    } catch (...) {
        return [failure = std::current_exception()] { std::rethrow_exception(failure); };
    }
}

bool hasEnded(const std::shared_future<void>& read)
{
    // An invalid future means no read was ever started; the zero wait only polls.
    return !read.valid() || read.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}
}

ReadsInTurn::ReadsInTurn(QWidget& window, std::function<void(const Take&)> guard)
    : window_(window), guard_(std::move(guard))
{
    window_.installEventFilter(this);
}

void ReadsInTurn::queue(Start start)
{
    waiting_.push_back(std::move(start));
    startNext();
}

bool ReadsInTurn::isBusy() const
{
    return reading_ || !waiting_.empty();
}

void ReadsInTurn::finishBy(std::chrono::steady_clock::time_point deadline)
{
    finished_ = true;
    if (waiting_.empty() && hasEnded(lastRead_))
        return;
    std::vector<Read> rest;
    // Starts belong to the window's thread, so they are called here, before the new thread exists.
    for (const Start& start : std::exchange(waiting_, {}))
        rest.push_back(startOrFailure(start));
    std::promise<void> ended;
    const std::shared_future<void> allEnded = ended.get_future().share();
    // Never joined: a read held past the deadline must not hold the process.
    std::thread([running = lastRead_, rest = std::move(rest), ended = std::move(ended)]() mutable {
        // The thread holds copies and moved values, not this, so it can outlive the object.
        if (running.valid())
            running.wait();
        for (const Read& read : rest)
            readOrFailure(read);
        ended.set_value();
    }).detach();
    allEnded.wait_until(deadline);
}

void ReadsInTurn::startNext()
{
    if (reading_ || finished_ || waiting_.empty())
        return;
    reading_ = true;
    Read read = startOrFailure(waiting_.front());
    waiting_.pop_front();
    std::promise<void> ended;
    lastRead_ = ended.get_future().share();
    awayFromWindow(
        *this,
        [read = std::move(read), ended = std::move(ended)]() mutable {
            Take found = readOrFailure(read);
            // Set on the reading side, before the result is handed over: finishBy can wait for it
            // while blocking the window's thread.
            ended.set_value();
            return found;
        },
        [this](Take found) {
            found_ = std::move(found);
            takeWhenFree();
        });
}

// A result's own message boxes close before the next read starts.
void ReadsInTurn::takeWhenFree()
{
    if (!found_ || finished_ || QApplication::activeModalWidget())
        return;
    const Take take = std::move(*found_);
    // Emptied before guard_ runs: a message box opened there queues another takeWhenFree as it
    // closes, which must find nothing to take twice.
    found_.reset();
    guard_(take);
    reading_ = false;
    startNext();
}

bool ReadsInTurn::eventFilter(QObject* watched, QEvent* event)
{
    // After the modal window's own loop has ended.
    if (watched == &window_ && event->type() == QEvent::WindowUnblocked)
        QMetaObject::invokeMethod(this, &ReadsInTurn::takeWhenFree, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}
