#include "player/engine/mp3_duration_count.h"

#include "player/engine/mp3_duration.h"

#include <atomic>
#include <mutex>
#include <thread>

struct Mp3DurationCount::Shared {
    std::atomic<bool> cancelled{false};
    std::mutex mutex; // the receiver is dropped under it, so no post reaches one that is going
    QObject* receiver = nullptr;
    std::function<void(GstClockTime)> counted; // called on the receiver's thread only
};

Mp3DurationCount::Mp3DurationCount(const QByteArray& localPath, QObject* receiver,
                                   std::function<void(GstClockTime)> counted)
    : shared_(std::make_shared<Shared>())
{
    shared_->receiver = receiver;
    shared_->counted = std::move(counted);
    std::thread([shared = shared_, localPath] {
        const GstClockTime duration = mp3Duration(localPath, &shared->cancelled);
        if (shared->cancelled || !GST_CLOCK_TIME_IS_VALID(duration))
            return;
        const std::lock_guard lock(shared->mutex);
        if (!shared->receiver)
            return;
        QMetaObject::invokeMethod(
            shared->receiver,
            [shared, duration] {
                // Cancelled on the receiver's thread too: a result already on its way is dropped.
                if (!shared->cancelled)
                    shared->counted(duration);
            },
            Qt::QueuedConnection);
    }).detach();
}

Mp3DurationCount::~Mp3DurationCount()
{
    shared_->cancelled = true;
    const std::lock_guard lock(shared_->mutex);
    shared_->receiver = nullptr;
}
