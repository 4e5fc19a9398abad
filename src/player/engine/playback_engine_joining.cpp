// PlaybackEngine: the next track, prepared while the open one plays and joined
// to it in the same stream.
#include "player/engine/playback_engine.h"

#include "player/engine/playback_engine_inbox.h"
#include "player/engine/stream_tags.h"

#include <chrono>
#include <utility>

void PlaybackEngine::prepareNext(quint64 serial, const QByteArray& localPath, const QString& shownName)
{
    forgetNext();
    if (phase_ == Phase::Closed || join_->handedOver())
        return;
    join_->expect();
    pool_.start([inbox = inbox_, next = Track{serial, localPath, shownName, {}},
                 inspection = ++nextInspection_]() mutable {
        next.inspected = inspect(next.localPath);
        inbox->post([inspection, next](PlaybackEngine& engine) { engine.nextInspected(inspection, next); });
    });
}

void PlaybackEngine::dropNext()
{
    forgetNext();
    join_->stopWaiting();
}

// A track handed over already is on its way: it is let go when it would be heard.
void PlaybackEngine::forgetNext()
{
    ++nextInspection_;
    join_->disarm();
    if (join_->handedOver())
        nextUnwanted_ = true;
    else
        next_.reset();
}

// One that cannot be opened is left to the end of the track, where opening it
// tells why, as for any file.
void PlaybackEngine::nextInspected(quint64 inspection, Track next)
{
    if (inspection != nextInspection_)
        return;
    if (next.inspected.refusal.isEmpty())
        next_ = std::move(next);
    armJoinIfFits();
}

// Only into a stream that plays from a file, and only a track that decodes as
// the open one does: anything else ends as it always has, and the next track
// is opened after the end. Armed once the open one has prerolled: a short
// track read to its end meanwhile waits for it (a switch to the next track
// while the first prerolls may leave the preroll unfinished).
void PlaybackEngine::armJoinIfFits()
{
    if (isWaitingForFile())
        return;
    const bool fits = next_ && phase_ == Phase::Steady && track_.inspected.file && !join_->handedOver() && track_.inspected.format
        && next_->inspected.format && *track_.inspected.format == *next_->inspected.format;
    if (fits) {
        pipeline_->decideWaveReading(*next_->inspected.file, next_->inspected.wavePushed);
        join_->arm(next_->serial, next_->inspected.file->uri());
    } else {
        join_->disarm();
        join_->stopWaiting();
    }
}

void PlaybackEngine::nextReachedOutput(quint64 serial, GstClockTime heardAt)
{
    joinInOutput_ = JoinInOutput{serial, heardAt};
    followJoinInOutput();
}

// The join is heard when the running time reaches it: paused, it waits, and
// play() follows it again.
void PlaybackEngine::followJoinInOutput()
{
    heardTimer_->stop();
    const std::optional<GstClockTime> now = joinInOutput_ ? pipeline_->runningTime() : std::nullopt;
    if (!now)
        return;
    if (*now >= joinInOutput_->heardAt) {
        nextHeard(std::exchange(joinInOutput_, std::nullopt)->serial);
        return;
    }
    heardTimer_->start(std::chrono::ceil<std::chrono::milliseconds>(
        std::chrono::nanoseconds(joinInOutput_->heardAt - *now)));
}

// The next track's first sample is heard: it is the open one now.
void PlaybackEngine::nextHeard(quint64 serial)
{
    if (serial != join_->handedOver() || !next_ || next_->serial != serial)
        return;
    if (std::exchange(nextUnwanted_, false)) {
        endAtJoin();
        return;
    }
    join_->forgetHandedOver();
    const quint64 previousSerial = track_.serial;
    track_ = *std::exchange(next_, std::nullopt);
    reopened_ = false;
    const TrackLength length = lengthNow();
    report_(engine_report::Joined{previousSerial, track_.serial, track_.localPath, length.duration,
                                  length.counting, audioStreamTags(pipeline_->playbin(), *coverArt_)});
    countExactLength(length);
}

// A seek after the hand-over would land in the next track: the open one
// prerolls again from its own file, and the next is handed over anew.
void PlaybackEngine::cancelHandedOverJoin()
{
    restPipeline();
    pipeline_->setTrack(*track_.inspected.file, track_.inspected.wavePushed);
}

// The window wants another track by now: the one before has played to its
// end, which is told as any end is, and the next one goes before it is heard.
void PlaybackEngine::endAtJoin()
{
    cancelHandedOverJoin();
    next_.reset();
    report_(engine_report::Ended{track_.serial, lastMove_});
}
