#pragma once

#include "player/engine/engine_reports.h"
#include "player/engine/gst_ptr.h"
#include "player/media_player.h"

#include <QThread>
#include <QThreadPool>
#include <chrono>
#include <memory>

class PlaybackEngine;
class PlayerReports;

// MediaPlayer on GStreamer's playbin, audio only. The window's thread never
// waits on a file, a state change or the sound server: every call hands its
// work to the engine's thread in the order given and returns with what is
// known, and what the engine learns comes back as signals on the window's
// thread, dropped when it belongs to a file that is no longer current.
// A file that turns out unplayable is closed and openRefused tells why; a
// caller without a window (a tool, a benchmark, a test of what a file opens
// as) may have setFileName wait for the open's answer, and then it throws
// MediaPlayerError for such a file. A failure while playing, a refused pause or
// play included, closes the file and comes as PlaybackError. Volume, balance
// and mute are the player's: read without asking the sound server, put on
// every output stream before it is heard, and what the desktop's mixer sets
// on the stream becomes the player's (volumeChangedOutside, muteChangedOutside).
class GstMediaPlayer : public MediaPlayer {
    Q_OBJECT
public:
    // sinkDescription is a gst-launch fragment ending in the audio sink, such
    // as "pulsesink" or "fakesink sync=true". Throws MediaPlayerError when
    // playbin is missing or the description does not parse.
    explicit GstMediaPlayer(const QString& sinkDescription = QStringLiteral("autoaudiosink"),
                            QObject* parent = nullptr);
    ~GstMediaPlayer() override;
    // How long setFileName waits for the open's answer: not at all unless
    // told, since the window's thread must never wait on a file.
    void setOpenAnswerWait(std::chrono::milliseconds wait) { openAnswerWait_ = wait; }

    State state() const override;
    void setFileName(const QString& path) override;
    QString fileName() const override;
    void setNextFileName(const QString& path) override;
    Tags tags() const override;
    void play() override;
    void pause() override;
    void stop() override;
    double duration() const override;
    // True while the open MP3's exact length is still counted.
    bool isCountingDuration() const { return counting_; }
    // True once the current file has opened, until it closes.
    bool isOpened() const { return opened_; }
    double currentPosition() const override;
    void setCurrentPosition(double seconds) override;
    bool isClockRunning() const override;
    int volume() const override;
    void setVolume(int hundredthsOfDb) override;
    int balance() const override;
    void setBalance(int hundredthsOfDb) override;
    bool mute() const override;
    void setMute(bool on) override;

private:
    friend class PlayerReports;

    template <typename Command> void post(Command command);
    bool isOpen() const { return !fileName_.isEmpty(); }
    void setState(State state);
    void close();
    void forgetFile();
    void takeOpenAnswer(quint64 serial, bool late);
    void takeJoin(const EngineReports::Joined& join);
    void askForNext();
    void forgetNext();
    void lengthCounted(quint64 serial, GstClockTime duration);
    void endOfStream(quint64 serial, quint64 epoch);
    void failed(quint64 serial, const QString& text);
    void noSoundOutput(quint64 serial, const QString& reason);
    void seeksSettled(quint64 serial, quint64 ticket, bool refused);
    void levelsHeard(int volume, bool mute, quint64 volumeTicket, quint64 muteTicket);
    void seekTo(GstClockTime position);
    gst::Ptr<GstElement> positionSource() const;

    std::shared_ptr<PlayerReports> reports_;
    std::unique_ptr<QThreadPool> pool_;
    std::unique_ptr<QThread> thread_;
    PlaybackEngine* engine_ = nullptr;

    std::chrono::milliseconds openAnswerWait_{0};
    // Every file named, open or next, has a serial of its own.
    quint64 serials_ = 0;
    quint64 serial_ = 0;
    QString fileName_;
    bool opened_ = false;
    Tags tags_;
    QString nextFileName_;
    bool nextAsked_ = false;
    // Joined just now: the window's naming it after the end keeps it playing.
    bool joinedJustNow_ = false;
    GstClockTime duration_ = 0;
    bool counting_ = false;
    State state_ = State::Stopped;
    // Played to its end: the pipeline idles at the last sample, and play() starts over.
    bool atEnd_ = false;
    bool playingAtEnd_ = false;
    quint64 epoch_ = 0;
    mutable GstClockTime lastPosition_ = 0;
    GstClockTime seekFloor_ = 0;
    quint64 seekTicket_ = 0;
    bool seekInFlight_ = false;
    int volume_ = 0;
    int balance_ = 0;
    bool mute_ = false;
    quint64 volumeTicket_ = 0;
    quint64 muteTicket_ = 0;
};
