#include "player/engine/playback_engine.h"

#include "player/engine/ape_tag_overrun.h"
#include "player/engine/gst_error_text.h"
#include "player/engine/ready_between_files.h"
#include "player/engine/stream_tags.h"
#include "player/engine/track_length.h"

#include <mutex>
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

PlaybackEngine::PlaybackEngine(QString sinkDescription, std::unique_ptr<Pipeline> pipeline,
                               std::shared_ptr<EngineReports> reports, QThreadPool& pool)
    : sinkDescription_(std::move(sinkDescription))
    , reports_(std::move(reports))
    , pool_(pool)
    , inbox_(std::make_shared<Inbox>())
    , pipeline_(std::move(pipeline))
{
    inbox_->engine = this;
}

PlaybackEngine::~PlaybackEngine()
{
    {
        const std::lock_guard lock(inbox_->mutex);
        inbox_->engine = nullptr;
    }
    cancelCount();
}

// The bus is watched from the engine's own thread.
void PlaybackEngine::start()
{
    usePipeline(std::move(pipeline_));
}

void PlaybackEngine::usePipeline(std::unique_ptr<Pipeline> pipeline)
{
    pipeline_ = std::move(pipeline);
    GstElement* playbin = pipeline_->playbin();
    levels_.setPipeline(playbin, pipeline_->panorama());
    seeks_.setPipeline(playbin);
    // Each handler holds the inbox, so a notice racing the engine's end finds nobody there.
    for (const char* level : {"notify::volume", "notify::mute"})
        g_signal_connect_data(playbin, level, G_CALLBACK(levelNotified), new std::shared_ptr<Inbox>(inbox_),
                              [](gpointer inbox, GClosure*) { delete static_cast<std::shared_ptr<Inbox>*>(inbox); },
                              GConnectFlags(0));
    busNotifier_ = std::make_unique<QSocketNotifier>(pipeline_->busDescriptor(), QSocketNotifier::Read);
    connect(busNotifier_.get(), &QSocketNotifier::activated, this, &PlaybackEngine::readBus);
    reports_->pipelineBuilt(playbin);
}

// A streaming thread stuck in a read (a dead network mount) holds the change
// to NULL for as long as the read lasts: that wait happens on the pool, and a
// fresh pipeline serves the next file.
void PlaybackEngine::abandonPipeline()
{
    g_signal_handlers_disconnect_matched(pipeline_->playbin(), G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                         gpointer(levelNotified), nullptr);
    busNotifier_.reset();
    GstElement* stuck = pipeline_->release();
    pipeline_.reset();
    pool_.start([stuck] {
        gst_element_set_state(stuck, GST_STATE_NULL);
        gst_object_unref(stuck);
    });
    usePipeline(std::make_unique<Pipeline>(sinkDescription_));
}

void PlaybackEngine::open(quint64 serial, const QByteArray& localPath, const QString& shownName)
{
    close();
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
        auto file = std::make_shared<const TrackFile>(localPath);
        mp3::TagLayout tags;
        QString refusal = file->refusal();
        if (refusal.isEmpty()) {
            // Walked once: the checks and the length both read this layout.
            tags = mp3::walkTags(*file);
            refusal = tagRefusal(tags);
        }
        inbox->post([=](PlaybackEngine& engine) { engine.fileInspected(inspection, file, tags, refusal); });
    });
}

// The one open that every check and GStreamer's reading go through.
void PlaybackEngine::fileInspected(quint64 inspection, SharedTrackFile file, const mp3::TagLayout& tags,
                                   const QString& refusal)
{
    if (inspection != inspection_ || phase_ != Phase::Opening)
        return;
    if (!refusal.isEmpty()) {
        if (answered_)
            fail(refusal);
        else
            refuseOpen(refusal);
        return;
    }
    file_ = std::move(file);
    tagLayout_ = tags;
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

// No message of this file may reach the next, a refusal posted on the way included.
void PlaybackEngine::restPipeline()
{
    levels_.streamGone();
    restBetweenFiles(*pipeline_);
    pipeline_->dropPendingMessages();
    seeks_.forget();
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
    phase_ = Phase::Prerolling;
    const GstStateChangeReturn result = pipeline_->startChangeTo(GST_STATE_PAUSED);
    if (result == GST_STATE_CHANGE_FAILURE)
        fail(pipeline_->postedReason(QStringLiteral("The file could not be read.")));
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
    const TrackLength length = lengthAtPreroll(*pipeline_, *file_, tagLayout_);
    if (length.counting) {
        countCancelled_ = std::make_shared<std::atomic<bool>>(false);
        countMp3Length(pool_, file_, tagLayout_, countCancelled_,
                       [reports = reports_, serial = serial_](GstClockTime counted) {
                           reports->lengthCounted(serial, counted);
                       });
    }
    return length;
}

void PlaybackEngine::enterWanted()
{
    if (pipeline_->changeTo(wanted_) == GST_STATE_CHANGE_FAILURE)
        fail(pipeline_->postedReason(QStringLiteral("The audio output refused to change its state.")));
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
    phase_ = Phase::Steady;
    file_.reset();
}

// What the bus holds from before the seek (an end reached just now) is told
// with the epoch before it, so the player can tell it is stale.
void PlaybackEngine::seek(const SeekMachine::Request& seek, quint64 epoch)
{
    readBus();
    epoch_ = epoch;
    if (phase_ == Phase::Closed)
        return;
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

void PlaybackEngine::setVolume(int hundredthsOfDb, quint64 ticket)
{
    levels_.setVolume(hundredthsOfDb, ticket);
}

void PlaybackEngine::setMute(bool on, quint64 ticket)
{
    levels_.setMute(on, ticket);
}

void PlaybackEngine::setBalance(int hundredthsOfDb)
{
    levels_.setBalance(hundredthsOfDb);
}

void PlaybackEngine::levelNotified(GObject*, GParamSpec*, gpointer inbox)
{
    Inbox& box = **static_cast<std::shared_ptr<Inbox>*>(inbox);
    if (!box.levelReadQueued.exchange(true))
        box.post([](PlaybackEngine& engine) { engine.readLevels(); });
}

void PlaybackEngine::readLevels()
{
    inbox_->levelReadQueued = false;
    if (const auto heard = levels_.readChangeFromOutside())
        reports_->levelsHeard(heard->volume, heard->mute, heard->volumeTicket, heard->muteTicket);
}

void PlaybackEngine::readBus()
{
    // Pop everything: the descriptor stays readable while any message waits.
    // A message may close the file and give the pipeline up: read the current one's bus.
    while (pipeline_) {
        const gst::MessagePtr message{gst_bus_pop(pipeline_->bus())};
        if (!message)
            break;
        handleMessage(message.get());
    }
}

void PlaybackEngine::handleMessage(GstMessage* message)
{
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
        if (phase_ == Phase::Steady)
            reports_->endOfStream(serial_, epoch_);
        break;
    case GST_MESSAGE_RESET_TIME:
        seeks_.flushed();
        break;
    case GST_MESSAGE_ASYNC_DONE:
        if (phase_ == Phase::Prerolling)
            prerollDone();
        else if (phase_ == Phase::Steady)
            settle(seeks_.pipelineSettled());
        break;
    case GST_MESSAGE_STATE_CHANGED:
        if (phase_ == Phase::Steady)
            settle(seeks_.pipelineSettled());
        break;
    case GST_MESSAGE_WARNING:
        if (phase_ != Phase::Closed && isFallbackOutput(GST_MESSAGE_SRC(message)))
            reports_->noSoundOutput(serial_, gstErrorText(message));
        break;
    case GST_MESSAGE_ERROR:
        if (phase_ != Phase::Closed)
            fail(gstErrorText(message));
        break;
    default:
        break;
    }
}
