#include "player/engine/gst_media_player.h"

#include "platform/files/locale_bytes.h"
#include "player/engine/engine_reports.h"
#include "player/engine/pipeline.h"
#include "player/engine/playback_engine.h"

#include <QDeadlineTimer>
#include <QDir>
#include <algorithm>
#include <utility>

namespace {

// A read on a share that hangs holds its pool thread for as long as it
// hangs (a state change given up, a pipeline let go to NULL): the pool has
// room beyond the cores for a few such, so the next file still opens.
constexpr int kPoolThreads = 8;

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
    , mailbox_(std::make_shared<Mailbox<GstMediaPlayer>>(this))
    , playbin_(std::make_shared<CurrentPlaybin>())
    , pool_(std::make_unique<QThreadPool>())
    , thread_(std::make_unique<QThread>())
    , coverArt_(std::make_shared<CoverArtFile>())
{
    pool_->setMaxThreadCount(std::max(pool_->maxThreadCount(), kPoolThreads));
    auto pipeline = std::make_unique<Pipeline>(sinkDescription);
    playbin_->set(pipeline->playbin());
    auto report = [mailbox = mailbox_](EngineReport told) {
        mailbox->post([told = std::move(told)](GstMediaPlayer& player) { player.take(told); });
    };
    engine_ = new PlaybackEngine(sinkDescription, std::move(pipeline), report, playbin_, *pool_, coverArt_);
    engineMailbox_ = std::make_unique<Mailbox<PlaybackEngine>>(engine_);
    engine_->moveToThread(thread_.get());
    connect(thread_.get(), &QThread::finished, engine_, &QObject::deleteLater);
    thread_->setObjectName(QStringLiteral("engine"));
    thread_->start();
    post([](PlaybackEngine& engine) { engine.start(); });
}

GstMediaPlayer::~GstMediaPlayer()
{
    mailbox_->close();
    thread_->quit();
    if (!thread_->wait(QDeadlineTimer(kShutdownWaitMs)))
        (void)thread_.release();
    if (!pool_->waitForDone(kShutdownWaitMs))
        (void)pool_.release();
    withdrawCoverArt();
}

void GstMediaPlayer::withdrawCoverArt()
{
    coverArt_->withdraw();
}

template <typename Command> void GstMediaPlayer::post(Command command)
{
    engineMailbox_->post(command);
}

// A report for a file no longer current is dropped here; each handler then
// checks what only it knows.
void GstMediaPlayer::take(const EngineReport& told)
{
    const std::optional<quint64> file = fileOf(told);
    if (file && (*file != file_.serial || !isOpen()))
        return;
    std::visit([this](const auto& one) { handle(one); }, told);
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
    if (std::exchange(joinedJustNow_, false) && isOpen() && path == file_.name)
        return;
    close();
    if (path.isEmpty())
        return;
    file_ = OpenFile{++serials_, path, false, {}, 0, false};
    durationGiven_ = false;
    const quint64 serial = file_.serial;
    post([serial, localPath = toLocaleBytes(path), shown = quoted(path)](PlaybackEngine& engine) {
        engine.open(serial, localPath, shown);
    });
}

void GstMediaPlayer::openAhead(const QString& path)
{
    if (isOpen() || path.isEmpty())
        return;
    post([localPath = toLocaleBytes(path)](PlaybackEngine& engine) { engine.openAhead(localPath); });
}

void GstMediaPlayer::handle(const engine_report::Opened& answer)
{
    if (!answer.refusal.isEmpty()) {
        forgetFile();
        emit openRefused(answer.refusal);
        return;
    }
    file_.opened = true;
    file_.tags = answer.tags;
    file_.duration = answer.duration;
    file_.counting = answer.lengthCounting;
    emit fileChanged();
    // Whoever read the length meanwhile was given 0.
    if (std::exchange(durationGiven_, false) && file_.duration > 0)
        emit durationChanged(toSeconds(file_.duration));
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

// Asked as soon as the file is played, before it has opened: a short track is
// read to its end as it prerolls, and the next one must be ready by then.
void GstMediaPlayer::askForNext()
{
    if (!isOpen() || state_ != State::Playing || std::exchange(nextAsked_, true))
        return;
    emit nextFileWanted();
    // None named: playbin asking for one need not wait.
    if (isOpen() && nextFileName_.isEmpty())
        post([](PlaybackEngine& engine) { engine.dropNext(); });
}

void GstMediaPlayer::forgetNext()
{
    nextFileName_.clear();
    nextAsked_ = false;
}

// The stream plays the next track now: the open one has ended, and the next
// is open and playing from its start. The window follows its end as it would
// after any end, and naming the joined file again keeps it playing. Paused
// before the join was taken, the user has not heard the end: it is told once
// play() is asked.
void GstMediaPlayer::handle(const engine_report::Joined& join)
{
    if (!file_.opened)
        return;
    file_ = OpenFile{join.serial, fromLocaleBytes(join.localPath), true, join.tags, join.duration, join.lengthCounting};
    placeAt(0, false);
    forgetNext();
    emit fileChanged();
    if (state_ == State::Paused) {
        joinedEndHeld_ = true;
        return;
    }
    tellJoinedEnd();
}

void GstMediaPlayer::tellJoinedEnd()
{
    const quint64 joined = file_.serial;
    joinedJustNow_ = true;
    emit EndOfStream(0);
    // The window may have gone on to another file.
    if (file_.serial != joined)
        return;
    joinedJustNow_ = false;
    if (file_.duration > 0)
        emit durationChanged(toSeconds(file_.duration));
    askForNext();
}

QString GstMediaPlayer::fileName() const
{
    return file_.name;
}

MediaPlayer::Tags GstMediaPlayer::tags() const
{
    return file_.opened ? file_.tags : Tags{};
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
    joinedEndHeld_ = false;
    file_ = OpenFile{};
    placeAt(0, false);
    if (wasOpen)
        emit fileChanged();
    setState(State::Stopped);
}

void GstMediaPlayer::handle(const engine_report::LengthCounted& count)
{
    file_.counting = false;
    if (std::exchange(file_.duration, count.duration) != count.duration)
        emit durationChanged(toSeconds(file_.duration));
}

void GstMediaPlayer::play()
{
    if (!isOpen())
        return;
    if (atEnd_)
        seekTo(0);
    post([](PlaybackEngine& engine) { engine.play(); });
    setState(State::Playing);
    if (std::exchange(joinedEndHeld_, false)) {
        tellJoinedEnd();
        return;
    }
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
    post([move = ++moves_](PlaybackEngine& engine) { engine.stop(move); });
    // Stopped, nothing of the next file is held either, nor the end of a join
    // taken while paused; playing again asks anew.
    forgetNext();
    joinedEndHeld_ = false;
    placeAt(0, true);
    setState(State::Stopped);
}

void GstMediaPlayer::placeAt(GstClockTime position, bool moving)
{
    lastPosition_ = seekFloor_ = position;
    seekInFlight_ = moving;
    atEnd_ = false;
}

double GstMediaPlayer::duration() const
{
    durationGiven_ = true;
    return toSeconds(file_.duration);
}

double GstMediaPlayer::currentPosition() const
{
    // Not started since the file opened or stopped: nothing has moved it
    // from where it was put (0 when no file is open). Paused, it holds where
    // the pause was asked for.
    if (!file_.opened || (state_ == State::Stopped && !atEnd_) || state_ == State::Paused)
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
    if (gst_element_query_position(playbin_->get().get(), GST_FORMAT_TIME, &position) && position >= 0)
        lastPosition_ = std::max({lastPosition_, GstClockTime(position), seekFloor_});
    return toSeconds(lastPosition_);
}

void GstMediaPlayer::setCurrentPosition(double seconds)
{
    if (!isOpen())
        return;
    const double limit = file_.duration > 0 ? toSeconds(file_.duration) : seconds;
    seekTo(GstClockTime(std::clamp(seconds, 0.0, std::max(limit, 0.0)) * GST_SECOND));
}

// The seek runs while the window goes on; until it has landed the place asked
// for is the position.
void GstMediaPlayer::seekTo(GstClockTime position)
{
    const GstClockTime stop = file_.counting || file_.duration == 0 ? GST_CLOCK_TIME_NONE : file_.duration;
    post([seek = SeekMachine::Request{position, stop, ++moves_}, serial = file_.serial](PlaybackEngine& engine) {
        engine.seek(serial, seek);
    });
    const bool movedFromTheEnd = atEnd_;
    placeAt(position, true);
    // Moved from the end, a pipeline left playing there plays on from the new place.
    if (movedFromTheEnd && playingAtEnd_)
        setState(State::Playing);
}

void GstMediaPlayer::handle(const engine_report::PlaceSettled& settled)
{
    if (settled.move != moves_ || !seekInFlight_)
        return;
    seekInFlight_ = false;
    // Refused: playback goes on where it was, and the real place is reported again.
    if (settled.refused)
        lastPosition_ = seekFloor_ = 0;
}

void GstMediaPlayer::handle(const engine_report::Ended& end)
{
    // Only a pipeline that was playing reaches its end.
    if (!file_.opened || end.move != moves_ || state_ == State::Stopped)
        return;
    atEnd_ = true;
    playingAtEnd_ = state_ == State::Playing;
    setState(State::Stopped);
    emit EndOfStream(0);
}

void GstMediaPlayer::handle(const engine_report::Failed& failure)
{
    forgetFile();
    emit PlaybackError(failure.text);
}

void GstMediaPlayer::handle(const engine_report::NoSoundOutput& loss)
{
    forgetFile();
    emit NoSoundOutput(loss.reason);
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
void GstMediaPlayer::handle(const engine_report::LevelsHeard& heard)
{
    if (heard.volumeTicket == volumeTicket_ && heard.volume != volume_) {
        volume_ = heard.volume;
        emit volumeChangedOutside(volume_);
    }
    if (heard.muteTicket == muteTicket_ && heard.mute != mute_) {
        mute_ = heard.mute;
        emit muteChangedOutside(mute_);
    }
}
