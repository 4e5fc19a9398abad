#pragma once

#include "player/engine/gst_ptr.h"
#include "player/engine/mp3_duration_count.h"
#include "player/media_player.h"

#include <QSocketNotifier>
#include <memory>
#include <optional>

// MediaPlayer on GStreamer's playbin. Audio only; bus messages are read on the
// GUI thread through the bus's poll descriptor, so no GLib main loop is needed.
// setFileName, play, pause, stop and setCurrentPosition throw MediaPlayerError
// when the file or the audio output refuses them, and the file is then closed;
// the other calls cannot fail. setCurrentPosition returns without waiting for
// the pipeline to get there: a failure on the way comes as PlaybackError. Pipes, devices and sockets are never opened; a
// file whose preroll does not finish in time is given up on a thread of its
// own, so a read that never returns does not hold the caller. Every output
// stream plays at the player's volume and mute from its first sample, whatever
// the sound server remembers; volume() and mute() answer with what the stream
// plays at, so a change made in the desktop's mixer is seen and kept.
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
    QString fileName() const override;
    Tags tags() const override;
    void play() override;
    void pause() override;
    void stop() override;
    double duration() const override;
    // True while the open MP3's exact length is still counted on its thread.
    bool isCountingDuration() const { return durationCount_ != nullptr; }
    double currentPosition() const override;
    void setCurrentPosition(double seconds) override;
    bool isClockRunning() const override;
    int volume() const override;
    void setVolume(int hundredthsOfDb) override;
    void setBalance(int hundredthsOfDb) override;
    bool mute() const override;
    void setMute(bool on) override;

private:
    void buildPipeline();
    bool isOpen() const { return !fileName_.isEmpty(); }
    void setState(State state);
    void close();
    void abandonPipeline();
    void forgetFile();
    void open(const QString& path);
    QString prerollFailure(GstStateChangeReturn result);
    GstClockTime measureDuration(const QByteArray& localPath);
    GstClockTime reportedDuration() const;
    void countDuration(const QByteArray& localPath);
    void durationCounted(const QString& path, GstClockTime counted);
    GstStateChangeReturn settled(GstStateChangeReturn result) const;
    GstStateChangeReturn enterState(GstState target);
    GstStateChangeReturn prerollNewStream();
    void putLevelsOnStream();
    void keepStreamLevels();
    void changeState(GstState target);
    QString postedReason(const QString& fallback);
    [[noreturn]] void closeAndThrow(const QString& reason);
    void seekTo(GstClockTime position);
    void startSeek(GstClockTime position);
    void seekCompleted();
    void forgetSeeks();
    void dropPendingMessages();
    void readBus();
    void handleMessage(GstMessage* message);

    QString sinkDescription_;
    gst::Ptr<GstElement> playbin_;
    gst::Ptr<GstElement> panorama_;
    gst::Ptr<GstBus> bus_;
    std::unique_ptr<QSocketNotifier> busNotifier_;
    QString fileName_;
    Tags tags_;
    GstClockTime duration_ = 0;
    // Counts the open MP3's exact length while duration_ holds a guess.
    std::unique_ptr<Mp3DurationCount> durationCount_;
    mutable GstClockTime lastPosition_ = 0;
    GstClockTime seekFloor_ = 0;
    bool seekInFlight_ = false;
    bool seekFlushed_ = false;
    std::optional<GstClockTime> queuedSeek_;
    State state_ = State::Stopped;
    // Played to its end: the pipeline idles at the last sample, and play() starts over.
    bool atEnd_ = false;
    int volume_ = 0;
    int balance_ = 0;
    bool mute_ = false;
    // The output stream there is was given volume_ and mute_ (the mixer may have changed them since).
    bool streamHasLevels_ = false;
};
