#include "platform/reads_in_turn.h"

#include "platform/away_from_window.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <exception>
#include <utility>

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

void ReadsInTurn::startNext()
{
    if (reading_ || waiting_.empty())
        return;
    reading_ = true;
    Read read = startOrFailure(waiting_.front());
    waiting_.pop_front();
    awayFromWindow(
        *this, [read = std::move(read)] { return readOrFailure(read); },
        [this](Take found) {
            found_ = std::move(found);
            takeWhenFree();
        });
}

// A result's own message boxes close before the next read starts.
void ReadsInTurn::takeWhenFree()
{
    if (!found_ || QApplication::activeModalWidget())
        return;
    const Take take = std::move(*found_);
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
