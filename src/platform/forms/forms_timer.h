#pragma once

#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

// A window timer that keeps its designed Interval and stays enabled, but
// fires only when its owner says the next tick can show something new: at
// once (wakeNow) or at a moment of its clock (wakeAt). Between those it
// sleeps, so a window that shows nothing new costs nothing. A tick it does
// fire shows what a tick every period() would have shown by then.
class FormsTimer : public QObject {
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    // Like the window timer it stands for, never more often than every 10 ms.
    static constexpr int kMinimumPeriodMs = 10;

    explicit FormsTimer(int intervalMs, QObject* parent = nullptr);
    int Interval() const { return interval_; }
    int period() const { return period_; }
    // Never stopped: a timer that sleeps until its next due tick is still enabled.
    bool Enabled() const { return true; }

    // The next tick comes at that moment; an earlier one already due stays.
    void wakeAt(Clock::time_point due);
    void wakeNow();
    std::optional<Clock::time_point> due() const { return due_; }
    Clock::time_point now() const { return now_(); }
    // Tests drive time themselves.
    void setClock(Now now);
    // Fires Timer when the due tick has come.
    void fireIfDue();

signals:
    void Timer();

private:
    void arm();

    int interval_;
    int period_;
    Now now_ = [] { return Clock::now(); };
    std::optional<Clock::time_point> due_;
    QTimer timer_;
};
