#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <optional>

class QWidget;

// Reads for a window (a playlist file, names handed in from outside), or the
// writes of its playlist files, each away from the window's thread, one at a
// time; what each read found is taken on the window's thread in the order the
// reads were handed in. A result waits while a modal window is open, as the
// window takes no clicks then; its closing brings it on. Once the reads have
// gone, a read still held is left to end on its own and what it finds is dropped.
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startNext();
    void takeWhenFree();

    QWidget& window_;
    std::function<void(const Take&)> guard_;
    std::deque<Start> waiting_;
    bool reading_ = false;
    std::optional<Take> found_;
};
