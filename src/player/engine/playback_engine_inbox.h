#pragma once

#include "player/engine/playback_engine.h"

#include <QMetaObject>
#include <atomic>
#include <mutex>

// Where the pool and GStreamer's streaming threads hand work to the engine's
// thread; the engine empties it as it goes, so a late delivery finds nobody.
struct PlaybackEngine::Inbox {
    std::mutex mutex;
    PlaybackEngine* engine = nullptr;
    // Level notifications come from streaming threads: one read of the stream's level serves a burst.
    std::atomic<bool> levelReadQueued{false};

    template <typename Delivery> void post(Delivery delivery)
    {
        const std::lock_guard lock(mutex);
        if (engine)
            QMetaObject::invokeMethod(
                engine, [engine = engine, delivery] { delivery(*engine); }, Qt::QueuedConnection);
    }
};
