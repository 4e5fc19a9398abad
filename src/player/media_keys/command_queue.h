#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <functional>

// The media keys' commands, run after their calls have been answered: one for
// each turn of the event loop, so the window answers in between. A command
// that arrives while the same one waits replaces it and moves behind the
// others: however long a burst, each command runs at most once for it, in the
// order they last arrived.
class CommandQueue : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void post(const QString& name, std::function<void()> command);
    bool isWaiting(const QString& name) const;

private:
    struct Waiting {
        QString name;
        std::function<void()> command;
    };

    void schedule();
    void runNext();

    std::deque<Waiting> waiting_;
    bool scheduled_ = false;
};
