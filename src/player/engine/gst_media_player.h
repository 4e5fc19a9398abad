#pragma once

#include "player/engine/cover_art_file.h"
#include "player/engine/current_playbin.h"
#include "player/engine/engine_reports.h"
#include "player/engine/gst_ptr.h"
#include "player/engine/mailbox.h"
#include "player/media_player.h"

#include <QThread>
#include <QThreadPool>
#include <chrono>
#include <memory>

class PlaybackEngine;

// MediaPlayer on GStreamer's playbin, audio only. The window's thread never
// waits on a file, a state change or the sound server: every call hands its
// work to the engine's thread in the order given and returns with what is
// known, and what the engine learns comes back as signals on the window's
// thread, dropped when it belongs to a file that is no longer current.
// A file that turns out unplayable is closed and openRefused tells why. A
// failure while playing, a refused pause or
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

    State state() const override;
    void setFileName(const QString& path) override;
    // Before any file is named: the file about to be named is opened and
    // prerolled meanwhile, so that its play starts at once. Nothing is told
    // of it until setFileName names it; naming another lets it go.
    void openAhead(const QString& path);
    QString fileName() const override;
    void setNextFileName(const QString& path) override;
    Tags tags() const override;
    void play() override;
    void pause() override;
    void stop() override;
    double duration() const override;
    // True while the open MP3's exact length is still counted.
    bool isCountingDuration() const { return file_.counting; }
    // True once the current file has opened, until it closes.
    bool isOpened() const { return file_.opened; }
    double currentPosition() const override;
    void setCurrentPosition(double seconds) override;
    bool isClockRunning() const override;
    int volume() const override;
    void setVolume(int hundredthsOfDb) override;
    int balance() const override;
    void setBalance(int hundredthsOfDb) override;
    bool mute() const override;
    void setMute(bool on) override;
    // Removes the open track's picture from the runtime folder for good: on
    // the way out, when the engine may not get to it.
    void withdrawCoverArt();

private:
    template <typename Command> void post(Command command);
    void take(const EngineReport& told);
    void handle(const engine_report::Opened& answer);
    void handle(const engine_report::LengthCounted& count);
    void handle(const engine_report::Joined& join);
    void handle(const engine_report::Ended& end);
    void handle(const engine_report::Failed& failure);
    void handle(const engine_report::NoSoundOutput& loss);
    void handle(const engine_report::PlaceSettled& settled);
    void handle(const engine_report::LevelsHeard& heard);
    bool isOpen() const { return !file_.name.isEmpty(); }
    void setState(State state);
    void close();
    void forgetFile();
    // Where the position stands from now on; `moving` while a stop or seek is on its way.
    void placeAt(GstClockTime position, bool moving);
    void tellJoinedEnd();
    void askForNext();
    void forgetNext();
    void seekTo(GstClockTime position);

    // What the engine tells arrives here, on the window's thread, until the player goes.
    std::shared_ptr<Mailbox<GstMediaPlayer>> mailbox_;
    std::shared_ptr<CurrentPlaybin> playbin_;
    std::unique_ptr<QThreadPool> pool_;
    std::unique_ptr<QThread> thread_;
    PlaybackEngine* engine_ = nullptr;
    std::unique_ptr<Mailbox<PlaybackEngine>> engineMailbox_;
    // The engine shows the open track's picture; the way out withdraws it.
    std::shared_ptr<CoverArtFile> coverArt_;

    // The file named, as its open or its join told it; a join makes the next one this.
    struct OpenFile {
        quint64 serial = 0;
        QString name;
        bool opened = false;
        Tags tags;
        GstClockTime duration = 0;
        bool counting = false;
    };

    // Every file named, open or next, has a serial of its own.
    quint64 serials_ = 0;
    OpenFile file_;
    QString nextFileName_;
    bool nextAsked_ = false;
    // Joined just now: the window's naming it after the end keeps it playing.
    bool joinedJustNow_ = false;
    // Joined while paused: the end before it is told once play() is asked.
    bool joinedEndHeld_ = false;
    // duration() was read before the open's answer came.
    mutable bool durationGiven_ = false;
    State state_ = State::Stopped;
    // Played to its end: the pipeline idles at the last sample, and play() starts over.
    bool atEnd_ = false;
    bool playingAtEnd_ = false;
    mutable GstClockTime lastPosition_ = 0;
    GstClockTime seekFloor_ = 0;
    // Each stop and seek is a move: what the engine tells from before the last one is stale.
    quint64 moves_ = 0;
    bool seekInFlight_ = false;
    int volume_ = 0;
    int balance_ = 0;
    bool mute_ = false;
    quint64 volumeTicket_ = 0;
    quint64 muteTicket_ = 0;
};
