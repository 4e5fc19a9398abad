// PlaybackEngine: the state the user asks for, stops and seeks.
#include "player/engine/playback_engine.h"

#include <utility>

void PlaybackEngine::enterWanted()
{
    if (pipeline_->changeTo(wanted_) == GST_STATE_CHANGE_FAILURE)
        failAsPosted(QStringLiteral("The audio output refused to change its state."));
}

void PlaybackEngine::play()
{
    enter(GST_STATE_PLAYING);
}

void PlaybackEngine::pause()
{
    enter(GST_STATE_PAUSED);
}

// What the user asked for is where the pipeline goes once the file is there.
void PlaybackEngine::enter(GstState wanted)
{
    if (phase_ == Phase::Closed)
        return;
    wanted_ = wanted;
    if (isWaitingForFile())
        return;
    if (pipeline_->target() < GST_STATE_PAUSED)
        restart();
    else
        enterWanted();
}

// Stopped, nothing of the player holds the file: it can be deleted or its
// drive unmounted. A preroll still running may be stuck in a read: its
// pipeline is let go for a fresh one.
void PlaybackEngine::stop(quint64 epoch, quint64 ticket)
{
    epoch_ = epoch;
    if (phase_ == Phase::Closed)
        return;
    wanted_ = GST_STATE_PAUSED;
    seekAfterPreroll_.reset();
    stopTicket_ = ticket;
    if (phase_ == Phase::Prerolling)
        abandonPipeline();
    else
        restPipeline();
    dropNext();
    phase_ = Phase::Steady;
    file_.reset();
}

// What the bus holds from before the seek (an end reached just now) is told
// with the epoch before it, so the player can tell it is stale.
void PlaybackEngine::seek(quint64 serial, const SeekMachine::Request& seek, quint64 epoch)
{
    readBus();
    epoch_ = epoch;
    if (phase_ == Phase::Closed || serial != serial_)
        return;
    // Once the next track is handed over, a seek would land in it.
    if (join_->handedOver())
        cancelHandedOverJoin();
    if (phase_ == Phase::Steady && pipeline_->target() >= GST_STATE_PAUSED) {
        settle(seeks_.request(seek));
        return;
    }
    // A stopped pipeline prerolls paused at the new place; play() starts there.
    seekAfterPreroll_ = seek;
    stopTicket_.reset();
    if (phase_ == Phase::Steady)
        restart();
}

void PlaybackEngine::settle(const std::optional<SeekMachine::Settled>& settled)
{
    if (settled)
        reports_->seeksSettled(serial_, settled->ticket, settled->refused);
}
