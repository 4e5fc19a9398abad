#pragma once

#include "player/media_player.h"

#include <QSet>
#include <QStringList>

// Records every call as "name" or "name(arg)"; any call can be told to fail.
class FakeMediaPlayer : public MediaPlayer {
    Q_OBJECT
public:
    mutable QStringList calls;
    QSet<QString> failing; // call names that throw MediaPlayerError
    double reportedDuration = 0;
    double reportedPosition = 0;
    int reportedVolume = 0;
    bool muted = false;
    int balance = 0;
    QString fileName;
    // When set, play() tells NoSoundOutput with it once for each file set.
    QString noSoundOutputReason;

    void setFileName(const QString& path) override;
    void play() override;
    void pause() override;
    void stop() override;
    double duration() const override;
    double currentPosition() const override;
    void setCurrentPosition(double seconds) override;
    int volume() const override;
    void setVolume(int hundredthsOfDb) override;
    void setBalance(int hundredthsOfDb) override;
    bool mute() const override;
    void setMute(bool on) override;

private:
    void record(const QString& name, const QString& argument = {}) const;

    bool noSoundOutputTold_ = false;
};
