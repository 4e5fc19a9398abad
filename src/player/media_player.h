#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <stdexcept>

// What a player call throws when it cannot be taken; message() is meant to be
// shown to the user.
class MediaPlayerError : public std::runtime_error {
public:
    explicit MediaPlayerError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    QString message() const { return message_; }

private:
    QString message_;
};

// The balance's range, full left to full right, in hundredths of a decibel.
inline constexpr int kFullLeftBalance = -5000;
inline constexpr int kFullRightBalance = 5000;

// The playback component of the main window. Units follow the window's design:
// seconds as doubles; volume and balance in hundredths of a decibel.
// Commands return at once; what the player learns afterwards comes later, by
// signal, on the GUI thread, and only for the file that is current by then: a
// file that will not open as openRefused, one that fails while playing as
// PlaybackError, and either way the file is closed. A call throws
// MediaPlayerError only when the player cannot take it at all, or where an
// implementation offers to wait for an answer; each implementation says which
// of its calls can.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    // What the player does with its file. Stopped also covers no file open, a
    // file not started yet or moved while stopped, and a file played to its end.
    enum class State { Stopped, Paused, Playing };
    Q_ENUM(State)
    // What a file's tags say of its song; empty (0) where they say nothing.
    struct Tags {
        QString title;
        QStringList artists;
        QString album;
        int trackNumber = 0;
        // The file:// URL of its embedded picture, written out for the desktop
        // to show while the file is open; empty when it has none.
        QString coverUrl;
    };

    using QObject::QObject;
    ~MediaPlayer() override = default;

    virtual State state() const = 0;
    // Names the file that play() plays; empty closes. The file opens away
    // from the caller, who is answered later: fileChanged once it opened,
    // or openRefused. Until then duration() gives the best length known so
    // far (0 when none is), and durationChanged tells a better one.
    virtual void setFileName(const QString& path) = 0;
    // The open file; empty when none is.
    virtual QString fileName() const = 0;
    // Names the file that follows the open one, so that it plays on from the
    // open one's last sample without a gap; empty names none. Asked for by
    // nextFileWanted: a player that cannot join files never asks.
    virtual void setNextFileName(const QString&) {}
    // The open file's tags, read once as it opened; empty when none is open.
    virtual Tags tags() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Ends playback; the position returns to 0.
    virtual void stop() = 0;
    virtual double duration() const = 0;
    // 0 when no file is open.
    virtual double currentPosition() const = 0;
    virtual void setCurrentPosition(double seconds) = 0;
    // True while the position moves on with the clock: playing, and not yet at the end.
    virtual bool isClockRunning() const = 0;
    // 0 is full volume, -10000 and below silent. The player's own level:
    // reading it never waits for the sound output.
    virtual int volume() const = 0;
    virtual void setVolume(int hundredthsOfDb) = 0;
    // -5000 (left) .. 5000 (right): attenuates the opposite channel.
    virtual int balance() const = 0;
    virtual void setBalance(int hundredthsOfDb) = 0;
    virtual bool mute() const = 0;
    virtual void setMute(bool on) = 0;

signals:
    // Told as a command is taken, before it returns; also as a file closes
    // or plays to its end.
    void stateChanged(MediaPlayer::State state);
    // A file was opened (also the same one again) or closed.
    void fileChanged();
    // The open file's length, counted after it opened, differs from the one
    // duration() gave so far; duration() gives it from now on. Delivered on
    // the GUI thread.
    void durationChanged(double seconds);
    // The file named last will not open, and has been closed; reason is
    // meant for the user and names the file.
    void openRefused(const QString& reason);
    // The open file has played to its end; the state is Stopped by then.
    // Unless the file named by setNextFileName took over without a gap: that
    // one is the open file by then, playing, and naming it once more with
    // setFileName keeps it playing. A player paused as the next took over
    // tells its end when it plays again, from within play(). Delivered on the
    // GUI thread.
    void EndOfStream(int result);
    // The file is played: the file to follow it may be named now, before it
    // has opened (once for each file played, and again after a stop or a join).
    void nextFileWanted();
    // The open file failed while playing and has been closed.
    void PlaybackError(const QString& message);
    // The sound output was lost under the open file, or none could be opened
    // for it: the file has been closed, and a later play() looks for an output
    // again. reason is meant for the user.
    void NoSoundOutput(const QString& reason);
    // A level was changed outside the window (the desktop's mixer on our
    // stream); volume() and mute() give it from now on. Delivered on the GUI thread.
    void volumeChangedOutside(int hundredthsOfDb);
    void muteChangedOutside(bool on);
};
