/*
 * Plays no sound: it keeps a player's state in fields and works out the position from a scripted
 * clock. Recorded calls go through record() first, which may throw before the call takes effect.
 * Answers are queued on the event loop with the current serial, and close() raises the serial so
 * that answers for an earlier file are dropped.
 */
#include "support/fake_media_player.h"

#include <utility>

void FakeMediaPlayer::record(const QString& name, const QString& argument) const
{
    // Logged before the throw, so a failing call shows in the log too. Only a null argument is
    // left out: an empty but non-null one gives "setFileName()".
    calls.append(argument.isNull() ? name : QStringLiteral("%1(%2)").arg(name, argument));
    if (failing.contains(name))
        throw MediaPlayerError(QStringLiteral("%1 failed").arg(name));
}

void FakeMediaPlayer::setState(State state)
{
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged(state);
}

void FakeMediaPlayer::close()
{
    // Outdates the answers still queued. The fields are cleared before fileChanged, so its slots
    // find no file open, though state() changes only afterwards.
    ++serial_;
    opened_ = false;
    noSoundOutputTold_ = false;
    runningSince_.reset();
    reportedPosition = 0;
    if (!std::exchange(fileName_, QString()).isEmpty())
        emit fileChanged();
    setState(State::Stopped);
}

template <typename Answer> void FakeMediaPlayer::answerLater(Answer answer)
{
    ++pendingAnswers_;
    QMetaObject::invokeMethod(
        this,
        [this, answer, serial = serial_] {
            // Counted down for a dropped answer too, or isAnswerPending() would stay true after a
            // file was replaced.
            --pendingAnswers_;
            if (serial == serial_)
                answer();
        },
        Qt::QueuedConnection);
}

void FakeMediaPlayer::setFileName(const QString& path)
{
    // Closing comes before record(), so a setFileName told to throw still leaves no file open.
    close();
    record(QStringLiteral("setFileName"), path.isEmpty() ? QStringLiteral("") : path);
    fileName_ = path;
    if (!path.isEmpty())
        answerLater([this] { answerOpen(); });
}

void FakeMediaPlayer::answerOpen()
{
    const auto refusal = refusals_.constFind(fileName_);
    if (refusal != refusals_.cend()) {
        // A copy, since close() emits signals, and a slot that calls refuse() could invalidate the
        // iterator.
        const QString reason = *refusal;
        close();
        emit openRefused(reason);
        return;
    }
    // Set before the signal, so a slot of fileChanged can already read the tags and the length.
    opened_ = true;
    emit fileChanged();
    if (reportedDuration != 0)
        emit durationChanged(reportedDuration);
}

void FakeMediaPlayer::play()
{
    record(QStringLiteral("play"));
    if (fileName_.isEmpty())
        return;
    // As the real one: the output is found missing later, and the file closed then.
    if (!noSoundOutputReason.isEmpty() && !std::exchange(noSoundOutputTold_, true))
        answerLater([this] {
            close();
            emit NoSoundOutput(noSoundOutputReason);
        });
    // A second play() keeps the first start time; a new one would lose the seconds played since.
    if (!runningSince_)
        runningSince_ = clock.now();
    setState(State::Playing);
}

void FakeMediaPlayer::pause()
{
    record(QStringLiteral("pause"));
    if (fileName_.isEmpty())
        return;
    holdClock();
    setState(State::Paused);
}

void FakeMediaPlayer::stop()
{
    record(QStringLiteral("stop"));
    if (fileName_.isEmpty())
        return;
    runningSince_.reset();
    reportedPosition = 0;
    setState(State::Stopped);
}

void FakeMediaPlayer::countDuration(double seconds)
{
    reportedDuration = seconds;
    emit durationChanged(seconds);
}

void FakeMediaPlayer::playToTheEnd()
{
    runningSince_.reset();
    reportedPosition = reportedDuration;
    // The state is Stopped before EndOfStream goes out, and the file stays open, unlike in
    // failWhilePlaying().
    setState(State::Stopped);
    emit EndOfStream(0);
}

void FakeMediaPlayer::failWhilePlaying(const QString& message)
{
    close();
    emit PlaybackError(message);
}

void FakeMediaPlayer::mixerSetsVolume(int hundredthsOfDb)
{
    reportedVolume = hundredthsOfDb;
    emit volumeChangedOutside(hundredthsOfDb);
}

void FakeMediaPlayer::mixerSetsMute(bool on)
{
    muted = on;
    emit muteChangedOutside(on);
}

double FakeMediaPlayer::position() const
{
    if (!runningSince_)
        return reportedPosition;
    // The position at the last start plus the time since: started at 10 with the clock moved 2.5
    // s, it reads 12.5.
    return reportedPosition + std::chrono::duration<double>(clock.now() - *runningSince_).count();
}

void FakeMediaPlayer::holdClock()
{
    // Taken before the reset, which would drop the seconds since the start.
    reportedPosition = position();
    runningSince_.reset();
}

double FakeMediaPlayer::duration() const
{
    record(QStringLiteral("duration"));
    return opened_ ? reportedDuration : 0;
}

// The window reads the position on every tick: not recorded, to keep logs readable.
double FakeMediaPlayer::currentPosition() const
{
    if (failing.contains(QStringLiteral("currentPosition")))
        throw MediaPlayerError(QStringLiteral("currentPosition failed"));
    return position();
}

void FakeMediaPlayer::setCurrentPosition(double seconds)
{
    record(QStringLiteral("setCurrentPosition"), QString::number(seconds));
    reportedPosition = seconds;
    // Restarts the count from the new position: without this, a seek to 30 after 5 s of playing
    // would read 35.
    if (runningSince_)
        runningSince_ = clock.now();
}

int FakeMediaPlayer::volume() const
{
    record(QStringLiteral("volume"));
    return reportedVolume;
}

void FakeMediaPlayer::setVolume(int hundredthsOfDb)
{
    record(QStringLiteral("setVolume"), QString::number(hundredthsOfDb));
    reportedVolume = hundredthsOfDb;
}

int FakeMediaPlayer::balance() const
{
    record(QStringLiteral("balance"));
    return reportedBalance;
}

void FakeMediaPlayer::setBalance(int hundredthsOfDb)
{
    record(QStringLiteral("setBalance"), QString::number(hundredthsOfDb));
    reportedBalance = hundredthsOfDb;
}

bool FakeMediaPlayer::mute() const
{
    record(QStringLiteral("mute"));
    return muted;
}

void FakeMediaPlayer::setMute(bool on)
{
    record(QStringLiteral("setMute"), on ? QStringLiteral("true") : QStringLiteral("false"));
    muted = on;
}
