#pragma once

#include "player/media_player.h"
#include "support/scripted_clock.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <optional>

// A player that keeps the contract as GstMediaPlayer does: calls return at
// once and what it learns comes on a later turn of the event loop. A file set
// answers then: opened (fileChanged, then its length as durationChanged), or,
// when refused, closed with openRefused. Until it opened its length is 0 and it
// has no tags. Every call is recorded as "name" or "name(arg)"; any call can be
// told to throw, as a player's own fault, and then changes nothing (but a
// throwing setFileName leaves no file open). Its position moves with a scripted
// clock from play() until pause(), stop(), a new file or the end; the clock
// stands still unless a test moves it. Its state follows the calls at once;
// with no file named, play, pause and stop change nothing.
class FakeMediaPlayer : public MediaPlayer {
    Q_OBJECT
public:
    mutable QStringList calls;
    QSet<QString> failing; // call names that throw MediaPlayerError
    // The length of every file set, known once it opened; told unless 0.
    double reportedDuration = 0;
    double reportedPosition = 0;
    int reportedVolume = 0;
    bool muted = false;
    int reportedBalance = 0;
    // The tags of every file set, once it opened.
    Tags reportedTags;
    // When set, play() closes the file and tells NoSoundOutput with it, once for each file set.
    QString noSoundOutputReason;
    ScriptedClock clock;

    State state() const override { return state_; }
    void setFileName(const QString& path) override;
    QString fileName() const override { return fileName_; }
    Tags tags() const override { return opened_ ? reportedTags : Tags{}; }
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

    // Setting path from now on is answered with openRefused(reason).
    void refuse(const QString& path, const QString& reason) { refusals_.insert(path, reason); }
    // True once the file set has opened, until it closes.
    bool isOpened() const { return opened_; }
    // True while an answer (an open, no sound output) is still to come.
    bool isAnswerPending() const { return pendingAnswers_ > 0; }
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
    // Runs answer on a later turn, unless another file was set meanwhile.
    template <typename Answer> void answerLater(Answer answer);
    void answerOpen();
    double position() const;
    void holdClock();

    QHash<QString, QString> refusals_;
    quint64 serial_ = 0;
    int pendingAnswers_ = 0;
    bool opened_ = false;
    bool noSoundOutputTold_ = false;
    State state_ = State::Stopped;
    QString fileName_;
    std::optional<ScriptedClock::Clock::time_point> runningSince_;
};
