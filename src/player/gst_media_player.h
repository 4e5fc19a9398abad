#pragma once

#include "player/gst_ptr.h"
#include "player/media_player.h"
#include "player/position_estimate.h"

#include <QSocketNotifier>
#include <memory>

// MediaPlayer on GStreamer's playbin. Audio only; bus messages are read on the
// GUI thread through the bus's poll descriptor, so no GLib main loop is needed.
class GstMediaPlayer : public MediaPlayer {
    Q_OBJECT
public:
    // sinkDescription is a gst-launch fragment ending in the audio sink, such
    // as "pulsesink" or "fakesink sync=true". Throws MediaPlayerError when it
    // does not parse.
    explicit GstMediaPlayer(const QString& sinkDescription = QStringLiteral("autoaudiosink"),
                            QObject* parent = nullptr);
    ~GstMediaPlayer() override;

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
    void close();
    void open(const QString& path);
    QString prerollFailure();
    GstClockTime measureDuration(const QString& path) const;
    void waitForStateChange();
    void seekTo(GstClockTime position);
    void dropPendingMessages();
    void readBus();
    void handleMessage(GstMessage* message);

    gst::Ptr<GstElement> playbin_;
    gst::Ptr<GstElement> panorama_;
    gst::Ptr<GstBus> bus_;
    std::unique_ptr<QSocketNotifier> busNotifier_;
    QString fileName_;
    GstClockTime duration_ = 0;
    mutable GstClockTime lastPosition_ = 0;
    mutable PositionEstimate estimate_;
    GstClockTime seekFloor_ = 0;
    bool open_ = false;
    bool stopped_ = false;
    bool atEnd_ = false;
    int volume_ = 0;
    bool mute_ = false;
};
