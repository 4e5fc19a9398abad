#include "player/media_keys/command_queue.h"

#include <algorithm>
#include <utility>

void CommandQueue::post(const QString& name, std::function<void()> command)
{
    waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                  [&](const Waiting& waiting) { return waiting.name == name; }),
                   waiting_.end());
    waiting_.push_back({name, std::move(command)});
    schedule();
}

bool CommandQueue::isWaiting(const QString& name) const
{
    return std::any_of(waiting_.cbegin(), waiting_.cend(),
                       [&](const Waiting& waiting) { return waiting.name == name; });
}

void CommandQueue::schedule()
{
    if (!std::exchange(scheduled_, true))
        QMetaObject::invokeMethod(this, &CommandQueue::runNext, Qt::QueuedConnection);
}

// The next turn is asked for before the command runs: a command that opens a
// modal window runs the event loop inside it.
void CommandQueue::runNext()
{
    scheduled_ = false;
    if (waiting_.empty())
        return;
    const std::function<void()> command = std::move(waiting_.front().command);
    waiting_.pop_front();
    if (!waiting_.empty())
        schedule();
    command();
}
