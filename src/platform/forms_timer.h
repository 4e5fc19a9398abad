#pragma once

#include <QTimer>

// A window timer: keeps its designed Interval but, like the window timer it
// stands for, never fires more often than every 10 ms.
class FormsTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinimumPeriodMs = 10;

    explicit FormsTimer(int intervalMs, QObject* parent = nullptr);
    int Interval() const { return interval_; }
    int period() const { return timer_.interval(); }
    bool Enabled() const { return timer_.isActive(); }

signals:
    void Timer();

private:
    int interval_;
    QTimer timer_;
};
