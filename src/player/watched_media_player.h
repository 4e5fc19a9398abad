#pragma once

#include "player/media_player.h"

// Passes every call to another player and tells when what it plays changes,
// so the desktop can follow without asking on a timer.
class WatchedMediaPlayer : public MediaPlayer {
    Q_OBJECT
public:
    enum class Playback { Stopped, Paused, Playing };

    explicit WatchedMediaPlayer(MediaPlayer& player);

    Playback playback() const { return playback_; }
    // The open file; empty when none is.
    QString fileName() const { return fileName_; }

    void setFileName(const QString& path) override;
    void play() override;
    void pause() override;
    void stop() override;
    double duration() const override;
    double currentPosition() const override;
    bool isClockRunning() const override;
    void setCurrentPosition(double seconds) override;
    int volume() const override;
    void setVolume(int hundredthsOfDb) override;
    void setBalance(int hundredthsOfDb) override;
    bool mute() const override;
    void setMute(bool on) override;

signals:
    void playbackChanged();
    // A file was opened (also the same one again) or closed.
    void fileChanged();

private:
    void setPlayback(Playback playback);
    void endOfStream(int result);
    void playbackError(const QString& message);

    MediaPlayer& player_;
    Playback playback_ = Playback::Stopped;
    QString fileName_;
};
