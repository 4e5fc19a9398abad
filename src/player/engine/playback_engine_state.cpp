// PlaybackEngine: the state the user asks for, stops and seeks.
#include "player/engine/playback_engine.h"

#include <utility>

namespace {
// A rest shorter than a fresh preroll takes is better heard as it is.
constexpr qint64 kRestWorthAFreshPrerollMs = 50;
}

void PlaybackEngine::enterWanted()
{
    if (pipeline_->changeTo(wanted_) == GST_STATE_CHANGE_FAILURE) {
        failAsPosted(QStringLiteral("The audio output refused to change its state."));
        return;
    }
    if (wanted_ == GST_STATE_PLAYING) {
        giveBackMemoryAfterFirstPlay();
        streamStarted_ = true;
    }
    followJoinInOutput();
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
    else if (wanted_ == GST_STATE_PLAYING && !streamStarted_ && restingSince_.hasExpired(kRestWorthAFreshPrerollMs))
        prerollAfreshToPlay();
    else
        enterWanted();
}

// A stream that has rested paused since its preroll would be heard as late
// as it rested: the sound server's clock runs on while the stream waits for
// its start. It is prerolled afresh where it rests and played at once.
void PlaybackEngine::prerollAfreshToPlay()
{
    seekAfterPreroll_ = seeks_.lastRequest();
    restPipeline();
    pipeline_->setTrack(*track_.inspected.file, track_.inspected.wavePushed);
    startPreroll();
}

// Stopped, nothing of the player holds the file: it can be deleted or its
// drive unmounted. A preroll still running may be stuck in a read: its
// pipeline is let go for a fresh one.
void PlaybackEngine::stop(quint64 move)
{
    lastMove_ = move;
    if (phase_ == Phase::Closed)
        return;
    wanted_ = GST_STATE_PAUSED;
    seekAfterPreroll_.reset();
    stopMove_ = move;
    if (phase_ == Phase::Prerolling)
        abandonPipeline();
    else
        restPipeline();
    dropNext();
    phase_ = Phase::Steady;
    track_.inspected.file.reset();
}

// What the bus holds from before the seek (an end reached just now) is told
// with the move before it, so the player can tell it is stale.
void PlaybackEngine::seek(quint64 serial, const SeekMachine::Request& seek)
{
    readBus();
    lastMove_ = seek.ticket;
    if (phase_ == Phase::Closed || serial != track_.serial)
        return;
    // Once the next track is handed over, a seek would land in it.
    if (join_->handedOver())
        cancelHandedOverJoin();
    // The flush needs playbin's streaming thread, which may wait for the next track.
    join_->stopWaiting();
    // What the seek brings passes the balance as it is now.
    balanceRefresh_.cancel();
    if (phase_ == Phase::Steady && pipeline_->target() >= GST_STATE_PAUSED) {
        settle(seeks_.request(seek));
        return;
    }
    // A stopped pipeline prerolls paused at the new place; play() starts there.
    seekAfterPreroll_ = seek;
    stopMove_.reset();
    if (phase_ == Phase::Steady)
        restart();
}

void PlaybackEngine::settle(const std::optional<SeekMachine::Settled>& settled)
{
    if (settled)
        report_(engine_report::PlaceSettled{track_.serial, settled->ticket, settled->refused});
}

// What the output holds is played afresh from where it is heard, through the
// balance as it is now. The move is the last one's: the window has nothing to
// wait for. Near a join it is left as it is: a flush would land in the next
// track, or wait for playbin's thread that waits for it.
void PlaybackEngine::refreshBalance()
{
    if (phase_ != Phase::Steady || !streamStarted_ || pipeline_->target() < GST_STATE_PAUSED)
        return;
    if (join_->handedOver() || joinInOutput_)
        return;
    if (seeks_.moving()) {
        balanceRefresh_.retryLater();
        return;
    }
    gint64 heard = 0;
    if (!gst_element_query_position(pipeline_->playbin(), GST_FORMAT_TIME, &heard) || heard < 0)
        return;
    // A stop left open keeps the segment's own, but for auparse (auparse_seek_stop).
    settle(seeks_.request({GstClockTime(heard), track_.inspected.length.au, lastMove_}));
}
