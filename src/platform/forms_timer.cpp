/*
 * Starts a repeating timer on construction; an intervalMs of 1 fires every 10 ms while Interval()
 * still returns 1.
 */
#include "platform/forms_timer.h"

#include <algorithm>

FormsTimer::FormsTimer(int intervalMs, QObject* parent)
    : QObject(parent), interval_(intervalMs)
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(std::max(intervalMs, kMinimumPeriodMs));
    connect(&timer_, &QTimer::timeout, this, &FormsTimer::Timer);
    timer_.start();
}
