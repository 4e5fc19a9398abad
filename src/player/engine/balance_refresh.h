#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// The balance element works ahead of the output's buffer: a change alone
// would be heard only once what the output holds has played. So each change
// is followed by a refresh of what is queued (the engine plays afresh from
// where the sound is heard): a change on its own (a click, a key) at once; the
// changes of a drag once the drag rests, so that the sound is not broken up
// while it moves. Lives on the engine's thread.
class BalanceRefresh {
public:
    BalanceRefresh(QObject* owner, std::function<void()> refresh);

    void changed();
    // The refresh cannot be made now (the pipeline is moving): tried once things rest.
    void retryLater();
    // What is queued now was made after the last change: nothing to refresh.
    void cancel();

private:
    const std::function<void()> refresh_;
    QTimer* rest_;
    QElapsedTimer sinceChange_;
};
