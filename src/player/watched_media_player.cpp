/*
 * Hands calls on to the wrapped player and keeps two facts beside it, the playback state and the
 * open file name, with a signal for changes to each. The state follows the wrapped call in play,
 * pause and stop, while setFileName resets both facts before it tries the new file. End of stream
 * and playback errors from the wrapped player also end in Stopped before they are sent on.
 */
#include "player/watched_media_player.h"

// The player is held by reference and must outlive this object.
WatchedMediaPlayer::WatchedMediaPlayer(MediaPlayer& player) : player_(player)
{
    connect(&player_, &MediaPlayer::EndOfStream, this, &WatchedMediaPlayer::endOfStream);
    connect(&player_, &MediaPlayer::PlaybackError, this, &WatchedMediaPlayer::playbackError);
    // Relayed signal to signal, since it leaves the recorded state alone.
    connect(&player_, &MediaPlayer::NoSoundOutput, this, &MediaPlayer::NoSoundOutput);
}

// A failing open leaves no file open.
void WatchedMediaPlayer::setFileName(const QString& path)
{
    fileName_.clear();
    setPlayback(Playback::Stopped);
    try {
        player_.setFileName(path);
    } catch (const MediaPlayerError&) {
        // Told before the exception goes on, so listeners already see the empty name.
        emit fileChanged();
        throw;
    }
    fileName_ = path;
    emit fileChanged();
}

// A call that throws changed nothing the player tells of.
void WatchedMediaPlayer::play()
{
    player_.play();
    setPlayback(Playback::Playing);
}

void WatchedMediaPlayer::pause()
{
    player_.pause();
    setPlayback(Playback::Paused);
}

void WatchedMediaPlayer::stop()
{
    player_.stop();
    setPlayback(Playback::Stopped);
}

double WatchedMediaPlayer::duration() const { return player_.duration(); }
double WatchedMediaPlayer::currentPosition() const { return player_.currentPosition(); }

bool WatchedMediaPlayer::isClockRunning() const
{
    return player_.isClockRunning();
}
void WatchedMediaPlayer::setCurrentPosition(double seconds) { player_.setCurrentPosition(seconds); }
int WatchedMediaPlayer::volume() const { return player_.volume(); }
void WatchedMediaPlayer::setVolume(int hundredthsOfDb) { player_.setVolume(hundredthsOfDb); }
void WatchedMediaPlayer::setBalance(int hundredthsOfDb) { player_.setBalance(hundredthsOfDb); }
bool WatchedMediaPlayer::mute() const { return player_.mute(); }
void WatchedMediaPlayer::setMute(bool on) { player_.setMute(on); }

void WatchedMediaPlayer::setPlayback(Playback playback)
{
    // Repeats stay silent: stop() after an end of stream emits no second playbackChanged.
    if (playback_ == playback)
        return;
    playback_ = playback;
    emit playbackChanged();
}

// Stopped first: what the window does next (the following track) comes after.
void WatchedMediaPlayer::endOfStream(int result)
{
    setPlayback(Playback::Stopped);
    emit EndOfStream(result);
}

void WatchedMediaPlayer::playbackError(const QString& message)
{
    setPlayback(Playback::Stopped);
    emit PlaybackError(message);
}
