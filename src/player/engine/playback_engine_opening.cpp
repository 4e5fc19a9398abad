// PlaybackEngine: opening a track, its preroll, its length, and its failure.
#include "player/engine/playback_engine.h"

#include "player/engine/faults/ape_tag_overrun.h"
#include "player/engine/faults/odd_wave_data.h"
#include "player/engine/faults/zeroed_wave_tail.h"
#include "player/engine/playback_engine_inbox.h"
#include "player/engine/stream_tags.h"
#include "player/engine/track/track_length.h"

#include <utility>

namespace {

engine_report::Opened refusedOpen(quint64 serial, const QString& shownName, const QString& reason)
{
    engine_report::Opened answer;
    answer.serial = serial;
    answer.refusal = QStringLiteral("Cannot open %1: %2").arg(shownName, reason);
    return answer;
}

} // namespace

void PlaybackEngine::open(quint64 serial, const QByteArray& localPath, const QString& shownName)
{
    if (std::exchange(ahead_, false) && phase_ != Phase::Closed && localPath == track_.localPath) {
        takeOpenedAhead(serial, shownName);
        return;
    }
    close();
    dropNext();
    track_ = Track{serial, localPath, shownName, {}};
    wanted_ = GST_STATE_PAUSED;
    inspectFile();
}

// Serial 0 is none of the player's: whatever is told of it meanwhile, a
// refusal or a failure included, is dropped there, and the file is closed
// by then, so that naming it opens it afresh and tells it again.
void PlaybackEngine::openAhead(const QByteArray& localPath)
{
    open(0, localPath, QString());
    ahead_ = true;
    aheadTimer_->start();
}

// Named now: told as though it had been opened just now.
void PlaybackEngine::takeOpenedAhead(quint64 serial, const QString& shownName)
{
    aheadTimer_->stop();
    track_.serial = serial;
    track_.shownName = shownName;
    if (phase_ == Phase::Steady)
        answerOpen();
}

// A read on a share that hangs holds a thread of the pool, not the engine:
// a command given meanwhile is taken, and the late answer dropped.
void PlaybackEngine::inspectFile()
{
    phase_ = Phase::Opening;
    pool_.start([inbox = inbox_, localPath = track_.localPath, inspection = ++inspection_] {
        const Inspected inspected = inspect(localPath);
        inbox->post([=](PlaybackEngine& engine) { engine.fileInspected(inspection, inspected); });
    });
}

// On the pool.
PlaybackEngine::Inspected PlaybackEngine::inspect(const QByteArray& localPath)
{
    Inspected inspected;
    inspected.file = std::make_shared<const TrackFile>(localPath);
    inspected.refusal = inspected.file->refusal();
    if (!inspected.refusal.isEmpty())
        return inspected;
    // Walked once: the checks, the length and the format all read this layout.
    inspected.tags = mp3::walkTags(*inspected.file);
    inspected.refusal = tagRefusal(inspected.tags);
    if (!inspected.refusal.isEmpty())
        return inspected;
    const TrackHeader header = readTrackHeader(*inspected.file);
    const CodecHeader codec = readCodecHeader(*inspected.file, header);
    inspected.refusal = codec.damage;
    if (!inspected.refusal.isEmpty())
        return inspected;
    inspected.length = readLengthFacts(*inspected.file, inspected.tags, header);
    inspected.format = readTrackFormat(*inspected.file, inspected.tags, header, codec);
    inspected.wavePushed = header.wave
        && (endsWithPadOfOddData(*header.wave, inspected.file->size())
            || zeroedChunkFollowsData(*header.wave, *inspected.file));
    return inspected;
}

// The one open that every check and GStreamer's reading go through.
void PlaybackEngine::fileInspected(quint64 inspection, const Inspected& inspected)
{
    if (inspection != inspection_ || phase_ != Phase::Opening)
        return;
    if (!inspected.refusal.isEmpty()) {
        if (answered_)
            fail(inspected.refusal);
        else
            refuseOpen(inspected.refusal);
        return;
    }
    track_.inspected = inspected;
    pipeline_->setTrack(*inspected.file, inspected.wavePushed);
    startPreroll();
}

// Stopped, the file was let go: it is opened again, as it is now.
void PlaybackEngine::restart()
{
    if (track_.inspected.file) {
        startPreroll();
        return;
    }
    reopened_ = true;
    inspectFile();
}

void PlaybackEngine::close()
{
    if (phase_ == Phase::Closed)
        return;
    cancelCount();
    if (phase_ == Phase::Prerolling)
        abandonPipeline();
    else
        restPipeline();
    forgetFile();
}

void PlaybackEngine::forgetFile()
{
    track_.inspected.file.reset();
    coverArt_->remove();
    phase_ = Phase::Closed;
    answered_ = false;
    reopened_ = false;
    seekAfterPreroll_.reset();
    stopMove_.reset();
    seeks_.forget();
    dropNext();
}

void PlaybackEngine::cancelCount()
{
    if (countCancelled_)
        *countCancelled_ = true;
    countCancelled_.reset();
}

// Each preroll from READY or NULL makes the sound server a new stream; it
// ends in ASYNC_DONE or ERROR on the bus, however long the file takes.
void PlaybackEngine::startPreroll()
{
    if (!pipeline_->hasOutput()) {
        const QString failure = pipeline_->buildOutput();
        if (!failure.isEmpty()) {
            fail(failure);
            return;
        }
        levels_.setPanorama(pipeline_->panorama());
    }
    phase_ = Phase::Prerolling;
    streamStarted_ = false;
    const GstStateChangeReturn result = pipeline_->startChangeTo(GST_STATE_PAUSED);
    if (result == GST_STATE_CHANGE_FAILURE)
        failAsPosted(QStringLiteral("The file could not be read."));
    else if (result != GST_STATE_CHANGE_ASYNC)
        prerollDone();
}

void PlaybackEngine::prerollDone()
{
    phase_ = Phase::Steady;
    restingSince_.start();
    if (!answered_) {
        if (!pipeline_->hasAudioStream()) {
            fail(QStringLiteral("The file has no audio stream."));
            return;
        }
        answerOpen();
    } else if (std::exchange(reopened_, false)) {
        retellLength();
    }
    levels_.putOnNewStream();
    if (auto seek = std::exchange(seekAfterPreroll_, std::nullopt))
        settle(seeks_.request(*seek));
    else if (const auto move = std::exchange(stopMove_, std::nullopt))
        report_(engine_report::PlaceSettled{track_.serial, *move, false});
    armJoinIfFits();
    enterWanted();
}

// Prerolled, every tag before the first sample has reached the stream.
void PlaybackEngine::answerOpen()
{
    answered_ = true;
    // Told, and its exact length counted, once the player names it.
    if (ahead_)
        return;
    const TrackLength length = lengthNow();
    report_(engine_report::Opened{track_.serial, QString(), length.duration, length.counting,
                           audioStreamTags(pipeline_->playbin(), *coverArt_)});
    countExactLength(length);
}

// The length shown is that of the file heard, also one put in its name's place while stopped.
void PlaybackEngine::retellLength()
{
    const TrackLength length = lengthNow();
    report_(engine_report::LengthCounted{track_.serial, length.duration});
    countExactLength(length);
}

TrackLength PlaybackEngine::lengthNow()
{
    cancelCount();
    return lengthAtPreroll(*pipeline_, track_.inspected.length);
}

// Started once the length known now is on its way to the player: the count's
// answer, however quick, comes after it and is never overwritten by it.
void PlaybackEngine::countExactLength(const TrackLength& length)
{
    if (length.counting) {
        countCancelled_ = std::make_shared<std::atomic<bool>>(false);
        countMp3Length(pool_, track_.inspected.file, track_.inspected.tags, countCancelled_,
                       [tell = report_, serial = track_.serial](GstClockTime counted) {
                           tell(engine_report::LengthCounted{serial, counted});
                       });
    }
}

// After a failure the pipeline's elements are in mixed states; only closing
// brings them back to a known one.
void PlaybackEngine::fail(const QString& reason)
{
    const bool opening = !answered_;
    const quint64 serial = track_.serial;
    cancelCount();
    restPipeline();
    forgetFile();
    if (opening)
        report_(refusedOpen(serial, track_.shownName, reason));
    else
        report_(engine_report::Failed{serial, QStringLiteral("Playing %1 failed: %2").arg(track_.shownName, reason)});
}

void PlaybackEngine::refuseOpen(const QString& reason)
{
    forgetFile();
    report_(refusedOpen(track_.serial, track_.shownName, reason));
}
