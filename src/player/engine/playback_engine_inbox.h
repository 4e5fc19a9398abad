#pragma once

#include "player/engine/mailbox.h"
#include "player/engine/playback_engine.h"

#include <atomic>

// Where the pool and GStreamer's streaming threads hand work to the engine's
// thread; closed as the engine goes.
struct PlaybackEngine::Inbox : Mailbox<PlaybackEngine> {
    using Mailbox::Mailbox;
    // Level notifications come from streaming threads: one read of the stream's level serves a burst.
    std::atomic<bool> levelReadQueued{false};
};
