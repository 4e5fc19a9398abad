#include "platform/forms/forms_timer.h"

#include <algorithm>
#include <limits>

FormsTimer::FormsTimer(int intervalMs, QObject* parent)
    : QObject(parent), interval_(intervalMs), period_(std::max(intervalMs, kMinimumPeriodMs))
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &FormsTimer::fireIfDue);
    // Enabled from the start: the first tick comes one period after.
    wakeAt(now() + std::chrono::milliseconds(period_));
}

void FormsTimer::wakeAt(Clock::time_point due)
{
    due_ = due_ ? std::min(*due_, due) : due;
    arm();
}

void FormsTimer::wakeNow()
{
    wakeAt(now());
}

// A tick already due keeps its wait, counted on the new clock.
void FormsTimer::setClock(Now now)
{
    const auto wait = due_ ? std::optional(*due_ - this->now()) : std::nullopt;
    now_ = std::move(now);
    if (wait) {
        due_ = this->now() + *wait;
        arm();
    }
}

void FormsTimer::fireIfDue()
{
    if (!due_)
        return;
    if (now() < *due_) {
        arm();
        return;
    }
    due_.reset();
    emit Timer();
}

// Qt's timers count whole milliseconds: rounding up never fires before the
// moment; one that still comes early is armed again.
void FormsTimer::arm()
{
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due_ - now()).count();
    timer_.start(static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(wait, 0, std::numeric_limits<int>::max())));
}
