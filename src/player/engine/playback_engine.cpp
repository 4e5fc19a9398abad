// PlaybackEngine: the pipeline it holds, its bus, and the levels on its stream.
#include "player/engine/playback_engine.h"

#include "player/engine/gst_error_text.h"
#include "player/engine/playback_engine_inbox.h"
#include "player/engine/ready_between_files.h"
#include "player/engine/sound_output_failure.h"

#include <utility>

namespace {
// An open ahead the player has not named by then is let go: the names it came
// from led elsewhere (a name the playlist refuses), and nothing may hold the file.
constexpr int kAheadUnnamedMs = 5000;
}

PlaybackEngine::PlaybackEngine(QString sinkDescription, std::unique_ptr<Pipeline> pipeline, ReportToPlayer report,
                               std::shared_ptr<CurrentPlaybin> playbin, QThreadPool& pool,
                               std::shared_ptr<CoverArtFile> coverArt)
    : sinkDescription_(std::move(sinkDescription))
    , report_(std::move(report))
    , playbin_(std::move(playbin))
    , pool_(pool)
    , coverArt_(std::move(coverArt))
    , inbox_(std::make_shared<Inbox>(this))
    , heardTimer_(new QTimer(this))
    , aheadTimer_(new QTimer(this))
    , pipeline_(std::move(pipeline))
    , balanceRefresh_(this, [this] { refreshBalance(); })
{
    // Taken over once the next track is heard: until then the output plays the end of the one before.
    join_ = std::make_unique<TrackJoin>([inbox = inbox_](quint64 serial, GstClockTime heardAt) {
        inbox->post([serial, heardAt](PlaybackEngine& engine) { engine.nextReachedOutput(serial, heardAt); });
    });
    heardTimer_->setSingleShot(true);
    heardTimer_->setTimerType(Qt::PreciseTimer);
    connect(heardTimer_, &QTimer::timeout, this, &PlaybackEngine::followJoinInOutput);
    aheadTimer_->setSingleShot(true);
    aheadTimer_->setInterval(kAheadUnnamedMs);
    connect(aheadTimer_, &QTimer::timeout, this, [this] {
        if (std::exchange(ahead_, false))
            close();
    });
}

PlaybackEngine::~PlaybackEngine()
{
    join_->attach(nullptr);
    inbox_->close();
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
    join_->attach(playbin);
    busNotifier_ = std::make_unique<QSocketNotifier>(pipeline_->busDescriptor(), QSocketNotifier::Read);
    connect(busNotifier_.get(), &QSocketNotifier::activated, this, &PlaybackEngine::readBus);
    playbin_->set(playbin);
}

// A streaming thread stuck in a read (a dead network mount) holds the change
// to READY or NULL for as long as the read lasts: that wait happens on the
// pool, and a fresh pipeline serves the next file (also this one, opened anew).
void PlaybackEngine::abandonPipeline()
{
    g_signal_handlers_disconnect_matched(pipeline_->playbin(), G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                         gpointer(levelNotified), nullptr);
    join_->attach(nullptr);
    joinInOutput_.reset();
    busNotifier_.reset();
    GstElement* stuck = pipeline_->release();
    pipeline_.reset();
    pool_.start([stuck] {
        gst_element_set_state(stuck, GST_STATE_NULL);
        gst_object_unref(stuck);
    });
    usePipeline(std::make_unique<Pipeline>(sinkDescription_));
}

// No message of this file may reach the next, a refusal posted on the way included.
void PlaybackEngine::restPipeline()
{
    join_->forgetHandedOver();
    join_->stopWaiting();
    joinInOutput_.reset();
    if (std::exchange(nextUnwanted_, false))
        next_.reset();
    levels_.streamGone();
    if (restBetweenFiles(*pipeline_, pool_))
        pipeline_->dropPendingMessages();
    else
        abandonPipeline();
    seeks_.forget();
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
    balanceRefresh_.changed();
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
        report_(engine_report::LevelsHeard{heard->volume, heard->mute, heard->volumeTicket, heard->muteTicket});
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
            report_(engine_report::Ended{track_.serial, lastMove_});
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
            loseOutput();
        break;
    case GST_MESSAGE_ERROR:
        // The next track, handed over, is the one that fails by now; one the
        // window no longer wants goes without a word.
        if (const quint64 handed = join_->handedOver()) {
            const bool unwanted = nextUnwanted_;
            nextHeard(handed);
            if (unwanted)
                break;
        }
        if (phase_ == Phase::Closed)
            break;
        if (isSoundOutputError(message))
            loseOutput();
        else
            fail(gstErrorText(message));
        break;
    default:
        break;
    }
}
