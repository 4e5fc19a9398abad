#pragma once

#include <QMetaObject>
#include <QObject>
#include <mutex>

// Work handed to an object on its own thread, from any thread, delivered in
// the order posted. Once closed, nothing more reaches it: a late delivery
// finds nobody.
template <typename Target> class Mailbox {
public:
    explicit Mailbox(Target* target) : target_(target) {}

    void close()
    {
        const std::lock_guard lock(mutex_);
        target_ = nullptr;
    }

    template <typename Delivery> void post(Delivery delivery)
    {
        const std::lock_guard lock(mutex_);
        if (target_)
            QMetaObject::invokeMethod(
                target_, [target = target_, delivery] { delivery(*target); }, Qt::QueuedConnection);
    }

private:
    std::mutex mutex_;
    Target* target_;
};
