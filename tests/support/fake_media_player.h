#pragma once

#include "player/media_player.h"
#include "support/scripted_clock.h"

#include <QSet>
#include <QStringList>

#include <optional>

// Records every call as "name" or "name(arg)"; any call can be told to fail,
// and a failing call changes nothing (but a failing open leaves no file open,
// as in the real player). Its position moves with a scripted clock from play()
// until pause(), stop(), a new file or the end; the clock stands still unless
// a test moves it. Its state follows the calls and is told as it changes.
class FakeMediaPlayer : public MediaPlayer {
    Q_OBJECT
public:
    mutable QStringList calls;
    QSet<QString> failing; // call names that throw MediaPlayerError
    double reportedDuration = 0;
    double reportedPosition = 0;
    int reportedVolume = 0;
    bool muted = false;
    int reportedBalance = 0;
    // The tags of every file set, while it is open.
    Tags reportedTags;
    // When set, play() tells NoSoundOutput with it once for each file set.
    QString noSoundOutputReason;
    ScriptedClock clock;

    State state() const override { return state_; }
    void setFileName(const QString& path) override;
    QString fileName() const override { return fileName_; }
    Tags tags() const override { return fileName_.isEmpty() ? Tags{} : reportedTags; }
    void play() override;
    void pause() override;
    void stop() override;
    double duration() const override;
    double currentPosition() const override;
    void setCurrentPosition(double seconds) override;
    bool isClockRunning() const override { return runningSince_.has_value(); }
    int volume() const override;
    void setVolume(int hundredthsOfDb) override;
    int balance() const override;
    void setBalance(int hundredthsOfDb) override;
    bool mute() const override;
    void setMute(bool on) override;
    // Sets the duration and tells the window, as a length counted after the file opened.
    void countDuration(double seconds);
    // Stops the clock at the duration and tells the window, as a track that played out.
    void playToTheEnd();
    // Closes the file and tells the window, as a file that failed while playing.
    void failWhilePlaying(const QString& message);
    // The desktop's mixer changing our stream's level: the player takes it and
    // tells the window. Not recorded, since the window made no call.
    void mixerSetsVolume(int hundredthsOfDb);
    void mixerSetsMute(bool on);

private:
    void record(const QString& name, const QString& argument = {}) const;
    void setState(State state);
    void close();

    bool noSoundOutputTold_ = false;
    double position() const;
    void holdClock();

    State state_ = State::Stopped;
    QString fileName_;
    std::optional<ScriptedClock::Clock::time_point> runningSince_;
};
