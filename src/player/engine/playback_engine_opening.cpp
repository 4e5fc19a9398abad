// PlaybackEngine: opening a track, its preroll, its length, and its failure.
#include "player/engine/playback_engine.h"

#include "player/engine/ape_tag_overrun.h"
#include "player/engine/playback_engine_inbox.h"
#include "player/engine/stream_tags.h"
#include "player/engine/track_length.h"

#include <utility>

namespace {

EngineReports::Opened refusedOpen(quint64 serial, const QString& shownName, const QString& reason)
{
    EngineReports::Opened answer;
    answer.serial = serial;
    answer.refusal = QStringLiteral("Cannot open %1: %2").arg(shownName, reason);
    return answer;
}

} // namespace

void PlaybackEngine::open(quint64 serial, const QByteArray& localPath, const QString& shownName)
{
    close();
    dropNext();
    serial_ = serial;
    localPath_ = localPath;
    shownName_ = shownName;
    wanted_ = GST_STATE_PAUSED;
    inspectFile();
}

// A read on a share that hangs holds a thread of the pool, not the engine:
// a command given meanwhile is taken, and the late answer dropped.
void PlaybackEngine::inspectFile()
{
    phase_ = Phase::Opening;
    pool_.start([inbox = inbox_, localPath = localPath_, inspection = ++inspection_] {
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
    inspected.length = readLengthFacts(*inspected.file, inspected.tags);
    inspected.format = readTrackFormat(*inspected.file, inspected.tags);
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
    file_ = inspected.file;
    tagLayout_ = inspected.tags;
    lengthFacts_ = inspected.length;
    format_ = inspected.format;
    g_object_set(pipeline_->playbin(), "uri", file_->uri().constData(), nullptr);
    startPreroll();
}

// Stopped, the file was let go: it is opened again, as it is now.
void PlaybackEngine::restart()
{
    if (file_) {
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
    file_.reset();
    phase_ = Phase::Closed;
    answered_ = false;
    reopened_ = false;
    seekAfterPreroll_.reset();
    stopTicket_.reset();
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
    const GstStateChangeReturn result = pipeline_->startChangeTo(GST_STATE_PAUSED);
    if (result == GST_STATE_CHANGE_FAILURE)
        failAsPosted(QStringLiteral("The file could not be read."));
    else if (result != GST_STATE_CHANGE_ASYNC)
        prerollDone();
}

void PlaybackEngine::prerollDone()
{
    phase_ = Phase::Steady;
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
    else if (const auto ticket = std::exchange(stopTicket_, std::nullopt))
        reports_->seeksSettled(serial_, *ticket, false);
    armJoinIfFits();
    enterWanted();
}

// Prerolled, every tag before the first sample has reached the stream.
void PlaybackEngine::answerOpen()
{
    answered_ = true;
    const TrackLength length = measureLength();
    reports_->opened({serial_, QString(), length.duration, length.counting,
                      audioStreamTags(pipeline_->playbin())});
}

// The length shown is that of the file heard, also one put in its name's place while stopped.
void PlaybackEngine::retellLength()
{
    const TrackLength length = measureLength();
    reports_->lengthCounted(serial_, length.duration);
}

TrackLength PlaybackEngine::measureLength()
{
    cancelCount();
    const TrackLength length = lengthAtPreroll(*pipeline_, lengthFacts_);
    if (length.counting) {
        countCancelled_ = std::make_shared<std::atomic<bool>>(false);
        countMp3Length(pool_, file_, tagLayout_, countCancelled_,
                       [reports = reports_, serial = serial_](GstClockTime counted) {
                           reports->lengthCounted(serial, counted);
                       });
    }
    return length;
}

// After a failure the pipeline's elements are in mixed states; only closing
// brings them back to a known one.
void PlaybackEngine::fail(const QString& reason)
{
    const bool opening = !answered_;
    const quint64 serial = serial_;
    cancelCount();
    restPipeline();
    forgetFile();
    if (opening)
        reports_->opened(refusedOpen(serial, shownName_, reason));
    else
        reports_->failed(serial, QStringLiteral("Playing %1 failed: %2").arg(shownName_, reason));
}

void PlaybackEngine::refuseOpen(const QString& reason)
{
    forgetFile();
    reports_->opened(refusedOpen(serial_, shownName_, reason));
}
