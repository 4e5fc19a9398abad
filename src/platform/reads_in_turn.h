#pragma once

#include <QObject>

#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <optional>

class QWidget;

// Reads for a window (a playlist file, names handed in from outside), or the
// writes of its playlist files, each away from the window's thread, one at a
// time; what each read found is taken on the window's thread in the order the
// reads were handed in. A result waits while a modal window is open, as the
// window takes no clicks then; its closing brings it on. Once the reads have
// gone, a read still held is left to end on its own and what it finds is dropped.
// Writes the user asked for are finished on the way out (finishBy).
class ReadsInTurn : public QObject {
    Q_OBJECT
public:
    // What a read found, taken on the window's thread.
    using Take = std::function<void()>;
    // Runs away from the window's thread: it owns all it uses, and touches
    // nothing of the window.
    using Read = std::function<Take()>;
    // Makes the read on the window's thread when its turn comes, after the
    // results of those before it were taken.
    using Start = std::function<Read()>;
    // guard runs each Take, and a failure a read threw, on the window's thread.
    ReadsInTurn(QWidget& window, std::function<void(const Take&)> guard);

    void queue(Start start);
    // A read runs, or a result or a read waits.
    bool isBusy() const;
    // On the way out: the read running and then those waiting run to their
    // end, in turn, away from the window's thread; waits for them until
    // deadline at most, then leaves any still held. Nothing is taken, now
    // or later, and nothing is started after.
    void finishBy(std::chrono::steady_clock::time_point deadline);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startNext();
    void takeWhenFree();

    QWidget& window_;
    std::function<void(const Take&)> guard_;
    std::deque<Start> waiting_;
    bool reading_ = false;
    // Ready once the read last started has ended, its result taken or not.
    std::shared_future<void> lastRead_;
    bool finished_ = false;
    std::optional<Take> found_;
};
