#include "support/fake_media_player.h"

#include <utility>

void FakeMediaPlayer::record(const QString& name, const QString& argument) const
{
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
    noSoundOutputTold_ = false;
    runningSince_.reset();
    reportedPosition = 0;
    if (!std::exchange(fileName_, QString()).isEmpty())
        emit fileChanged();
    setState(State::Stopped);
}

void FakeMediaPlayer::setFileName(const QString& path)
{
    close();
    record(QStringLiteral("setFileName"), path.isEmpty() ? QStringLiteral("") : path);
    fileName_ = path;
    if (!path.isEmpty())
        emit fileChanged();
}

void FakeMediaPlayer::play()
{
    record(QStringLiteral("play"));
    if (!noSoundOutputReason.isEmpty() && !std::exchange(noSoundOutputTold_, true))
        emit NoSoundOutput(noSoundOutputReason);
    if (!runningSince_)
        runningSince_ = clock.now();
    setState(State::Playing);
}

void FakeMediaPlayer::pause()
{
    record(QStringLiteral("pause"));
    holdClock();
    setState(State::Paused);
}

void FakeMediaPlayer::stop()
{
    record(QStringLiteral("stop"));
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
    return reportedPosition + std::chrono::duration<double>(clock.now() - *runningSince_).count();
}

void FakeMediaPlayer::holdClock()
{
    reportedPosition = position();
    runningSince_.reset();
}

double FakeMediaPlayer::duration() const
{
    record(QStringLiteral("duration"));
    return reportedDuration;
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
