#include "player/engine/gst_media_player.h"

#include "platform/files/locale_bytes.h"
#include "player/engine/engine_reports.h"
#include "player/engine/pipeline.h"
#include "player/engine/playback_engine.h"
#include "player/engine/player_reports.h"

#include <QDeadlineTimer>
#include <QDir>
#include <algorithm>
#include <utility>

namespace {

// How long the end waits for the engine's thread and the pool: past it, a
// thread held by a read that never returns is left to the process's end,
// with nothing of the player left to touch.
constexpr int kShutdownWaitMs = 3000;

double toSeconds(GstClockTime time)
{
    return double(time) / GST_SECOND;
}

// A NUL in a name is shown, not taken as the end of the text.
QString quoted(const QString& path)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(path).replace(QChar::Null, QStringLiteral("\\0"))
        + QLatin1Char('"');
}

} // namespace

GstMediaPlayer::GstMediaPlayer(const QString& sinkDescription, QObject* parent)
    : MediaPlayer(parent)
    , reports_(std::make_shared<PlayerReports>(this))
    , pool_(std::make_unique<QThreadPool>())
    , thread_(std::make_unique<QThread>())
{
    auto pipeline = std::make_unique<Pipeline>(sinkDescription);
    reports_->pipelineBuilt(pipeline->playbin());
    engine_ = new PlaybackEngine(sinkDescription, std::move(pipeline), reports_, *pool_);
    engine_->moveToThread(thread_.get());
    connect(thread_.get(), &QThread::finished, engine_, &QObject::deleteLater);
    thread_->setObjectName(QStringLiteral("engine"));
    thread_->start();
    post([](PlaybackEngine& engine) { engine.start(); });
}

GstMediaPlayer::~GstMediaPlayer()
{
    reports_->detach();
    thread_->quit();
    if (!thread_->wait(QDeadlineTimer(kShutdownWaitMs)))
        (void)thread_.release();
    if (!pool_->waitForDone(kShutdownWaitMs))
        (void)pool_.release();
}

template <typename Command> void GstMediaPlayer::post(Command command)
{
    QMetaObject::invokeMethod(
        engine_, [engine = engine_, command] { command(*engine); }, Qt::QueuedConnection);
}

MediaPlayer::State GstMediaPlayer::state() const
{
    return state_;
}

void GstMediaPlayer::setState(State state)
{
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged(state);
}

void GstMediaPlayer::setFileName(const QString& path)
{
    if (std::exchange(joinedJustNow_, false) && isOpen() && path == fileName_)
        return;
    close();
    if (path.isEmpty())
        return;
    const quint64 serial = serial_ = ++serials_;
    fileName_ = path;
    post([serial, localPath = toLocaleBytes(path), shown = quoted(path)](PlaybackEngine& engine) {
        engine.open(serial, localPath, shown);
    });
    if (openAnswerWait_.count() > 0 && reports_->waitForAnswer(serial, openAnswerWait_))
        takeOpenAnswer(serial, false);
}

void GstMediaPlayer::takeOpenAnswer(quint64 serial, bool late)
{
    const auto answer = reports_->takeAnswer(serial);
    if (!answer || serial != serial_ || !isOpen())
        return;
    if (!answer->refusal.isEmpty()) {
        forgetFile();
        if (!late)
            throw MediaPlayerError(answer->refusal);
        emit openRefused(answer->refusal);
        return;
    }
    opened_ = true;
    tags_ = answer->tags;
    duration_ = answer->duration;
    counting_ = answer->lengthCounting;
    emit fileChanged();
    // Whoever read the length meanwhile was given 0.
    if (late && duration_ > 0)
        emit durationChanged(toSeconds(duration_));
    askForNext();
}

// Named again, the same next file is the one already prepared.
void GstMediaPlayer::setNextFileName(const QString& path)
{
    if (!isOpen() || path == nextFileName_)
        return;
    nextFileName_ = path;
    if (path.isEmpty()) {
        post([](PlaybackEngine& engine) { engine.dropNext(); });
        return;
    }
    post([serial = ++serials_, localPath = toLocaleBytes(path), shown = quoted(path)](PlaybackEngine& engine) {
        engine.prepareNext(serial, localPath, shown);
    });
}

void GstMediaPlayer::askForNext()
{
    if (opened_ && state_ == State::Playing && !std::exchange(nextAsked_, true))
        emit nextFileWanted();
}

void GstMediaPlayer::forgetNext()
{
    nextFileName_.clear();
    nextAsked_ = false;
}

// The stream plays the next track now: the open one has ended, and the next
// is open and playing from its start. The window follows its end as it would
// after any end, and naming the joined file again keeps it playing.
void GstMediaPlayer::takeJoin(const EngineReports::Joined& join)
{
    if (join.previousSerial != serial_ || !opened_)
        return;
    serial_ = join.serial;
    fileName_ = fromLocaleBytes(join.localPath);
    tags_ = join.tags;
    duration_ = join.duration;
    counting_ = join.lengthCounting;
    lastPosition_ = seekFloor_ = 0;
    seekInFlight_ = false;
    atEnd_ = false;
    forgetNext();
    joinedJustNow_ = true;
    emit fileChanged();
    emit EndOfStream(0);
    // The window may have gone on to another file.
    if (serial_ != join.serial)
        return;
    joinedJustNow_ = false;
    if (duration_ > 0)
        emit durationChanged(toSeconds(duration_));
    askForNext();
}

QString GstMediaPlayer::fileName() const
{
    return fileName_;
}

MediaPlayer::Tags GstMediaPlayer::tags() const
{
    return opened_ ? tags_ : Tags{};
}

void GstMediaPlayer::close()
{
    if (!isOpen())
        return;
    post([](PlaybackEngine& engine) { engine.close(); });
    forgetFile();
}

void GstMediaPlayer::forgetFile()
{
    const bool wasOpen = isOpen();
    forgetNext();
    joinedJustNow_ = false;
    fileName_.clear();
    opened_ = false;
    tags_ = {};
    duration_ = 0;
    counting_ = false;
    lastPosition_ = seekFloor_ = 0;
    seekInFlight_ = false;
    atEnd_ = false;
    if (wasOpen)
        emit fileChanged();
    setState(State::Stopped);
}

void GstMediaPlayer::lengthCounted(quint64 serial, GstClockTime duration)
{
    if (serial != serial_ || !isOpen())
        return;
    counting_ = false;
    if (std::exchange(duration_, duration) != duration)
        emit durationChanged(toSeconds(duration_));
}

void GstMediaPlayer::play()
{
    if (!isOpen())
        return;
    if (atEnd_)
        seekTo(0);
    post([](PlaybackEngine& engine) { engine.play(); });
    setState(State::Playing);
    askForNext();
}

void GstMediaPlayer::pause()
{
    if (!isOpen())
        return;
    // The place the pause is asked at is the one it holds.
    currentPosition();
    post([](PlaybackEngine& engine) { engine.pause(); });
    playingAtEnd_ = false;
    // Paused at the end, play() still starts over.
    if (!atEnd_)
        setState(State::Paused);
}

void GstMediaPlayer::stop()
{
    if (!isOpen())
        return;
    // The pipeline answers from before the stop until it has started again.
    post([epoch = ++epoch_, ticket = ++seekTicket_](PlaybackEngine& engine) { engine.stop(epoch, ticket); });
    // Stopped, nothing of the next file is held either; playing again asks anew.
    forgetNext();
    lastPosition_ = seekFloor_ = 0;
    seekInFlight_ = true;
    atEnd_ = false;
    setState(State::Stopped);
}

double GstMediaPlayer::duration() const
{
    return toSeconds(duration_);
}

gst::Ptr<GstElement> GstMediaPlayer::positionSource() const
{
    return reports_->playbin();
}

double GstMediaPlayer::currentPosition() const
{
    // Not started since the file opened or stopped: nothing has moved it
    // from where it was put (0 when no file is open). Paused, it holds where
    // the pause was asked for.
    if (!opened_ || (state_ == State::Stopped && !atEnd_) || state_ == State::Paused)
        return toSeconds(lastPosition_);
    // While a seek runs the pipeline may still answer from before it; the
    // place asked for is what the user sees.
    if (seekInFlight_)
        return toSeconds(lastPosition_);
    // auparse lands a header's worth of bytes before the place sought, so a
    // reading below that place is reported as the place itself. Just after a
    // seek the sink reads up to a few buffers ahead, then falls back: between
    // seeks no reading is lower than the one before, so the slider never jumps back.
    // The query fails while a seek flushes; the last answer is the best one then.
    gint64 position = 0;
    if (gst_element_query_position(positionSource().get(), GST_FORMAT_TIME, &position) && position >= 0)
        lastPosition_ = std::max({lastPosition_, GstClockTime(position), seekFloor_});
    return toSeconds(lastPosition_);
}

void GstMediaPlayer::setCurrentPosition(double seconds)
{
    if (!isOpen())
        return;
    const double limit = duration_ > 0 ? toSeconds(duration_) : seconds;
    seekTo(GstClockTime(std::clamp(seconds, 0.0, std::max(limit, 0.0)) * GST_SECOND));
}

// The seek runs while the window goes on; until it has landed the place asked
// for is the position.
void GstMediaPlayer::seekTo(GstClockTime position)
{
    const GstClockTime stop = counting_ || duration_ == 0 ? GST_CLOCK_TIME_NONE : duration_;
    post([seek = SeekMachine::Request{position, stop, ++seekTicket_}, epoch = ++epoch_,
          serial = serial_](PlaybackEngine& engine) { engine.seek(serial, seek, epoch); });
    seekInFlight_ = true;
    lastPosition_ = seekFloor_ = position;
    // Moved from the end, a pipeline left playing there plays on from the new place.
    if (std::exchange(atEnd_, false) && playingAtEnd_)
        setState(State::Playing);
}

void GstMediaPlayer::seeksSettled(quint64 serial, quint64 ticket, bool refused)
{
    if (serial != serial_ || ticket != seekTicket_ || !seekInFlight_)
        return;
    seekInFlight_ = false;
    // Refused: playback goes on where it was, and the real place is reported again.
    if (refused)
        lastPosition_ = seekFloor_ = 0;
}

void GstMediaPlayer::endOfStream(quint64 serial, quint64 epoch)
{
    // Only a pipeline that was playing reaches its end.
    if (serial != serial_ || !opened_ || epoch != epoch_ || state_ == State::Stopped)
        return;
    atEnd_ = true;
    playingAtEnd_ = state_ == State::Playing;
    setState(State::Stopped);
    emit EndOfStream(0);
}

void GstMediaPlayer::failed(quint64 serial, const QString& text)
{
    if (serial != serial_ || !isOpen())
        return;
    forgetFile();
    emit PlaybackError(text);
}

void GstMediaPlayer::noSoundOutput(quint64 serial, const QString& reason)
{
    if (serial != serial_ || !isOpen())
        return;
    forgetFile();
    emit NoSoundOutput(reason);
}

bool GstMediaPlayer::isClockRunning() const
{
    return state_ == State::Playing;
}

int GstMediaPlayer::volume() const
{
    return volume_;
}

void GstMediaPlayer::setVolume(int hundredthsOfDb)
{
    volume_ = hundredthsOfDb;
    post([hundredthsOfDb, ticket = ++volumeTicket_](PlaybackEngine& engine) {
        engine.setVolume(hundredthsOfDb, ticket);
    });
}

int GstMediaPlayer::balance() const
{
    return balance_;
}

void GstMediaPlayer::setBalance(int hundredthsOfDb)
{
    balance_ = hundredthsOfDb;
    post([hundredthsOfDb](PlaybackEngine& engine) { engine.setBalance(hundredthsOfDb); });
}

bool GstMediaPlayer::mute() const
{
    return mute_;
}

void GstMediaPlayer::setMute(bool on)
{
    mute_ = on;
    post([on, ticket = ++muteTicket_](PlaybackEngine& engine) { engine.setMute(on, ticket); });
}

// A level the mixer set after the window's last setting of it is the player's now.
void GstMediaPlayer::levelsHeard(int volume, bool mute, quint64 volumeTicket, quint64 muteTicket)
{
    if (volumeTicket == volumeTicket_ && volume != volume_) {
        volume_ = volume;
        emit volumeChangedOutside(volume);
    }
    if (muteTicket == muteTicket_ && mute != mute_) {
        mute_ = mute;
        emit muteChangedOutside(mute);
    }
}
