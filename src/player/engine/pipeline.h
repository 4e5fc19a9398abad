#pragma once

#include "player/engine/gst_ptr.h"
#include "player/engine/track/track_file.h"
#include "player/engine/faults/wave_push_reading.h"

#include <QString>
#include <QThreadPool>
#include <chrono>
#include <optional>

// playbin set up for audio only, with the balance element before the sink,
// and what its bus and state changes need. Used from the engine's thread
// only: every call here may wait for a file or the sound server.
class Pipeline {
public:
    // Throws MediaPlayerError when playbin or the balance's elements are
    // missing. Nothing is opened yet, and the output is not built: its
    // plugins stay unloaded until a file is to be heard.
    explicit Pipeline(const QString& sinkDescription);
    ~Pipeline();
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    GstElement* playbin() const { return playbin_.get(); }
    // The balance element; none until the output is built.
    GstElement* panorama() const { return panorama_.get(); }
    bool hasOutput() const { return bool(panorama_); }
    // Builds the balance element and the sink before the first file; empty,
    // or why the sink description cannot be used.
    QString buildOutput();
    GstBus* bus() const { return bus_.get(); }
    // Readable while a message waits on the bus.
    int busDescriptor() const;
    // Hands the pipeline to a thread of the caller's that takes it to NULL,
    // however long a stuck streaming thread holds that up.
    GstElement* release();

    // The file playbin plays, and whether its wavparse is to be pushed.
    void setTrack(const TrackFile& file, bool wavePushed);
    // For a file handed to playbin later, as the next track.
    void decideWaveReading(const TrackFile& file, bool pushed);

    GstState target() const { return GST_STATE_TARGET(playbin_.get()); }
    // The clock's time less the base time while playing; none otherwise, as
    // the running time stands still.
    std::optional<GstClockTime> runningTime() const;
    bool lastChangeFailed() const { return GST_STATE_RETURN(playbin_.get()) == GST_STATE_CHANGE_FAILURE; }
    // An asynchronous change is waited for (within a bound), so one that ends in failure is seen.
    GstStateChangeReturn changeTo(GstState target);
    // Starts a change without waiting for it: a preroll ends in ASYNC_DONE or ERROR on the bus.
    GstStateChangeReturn startChangeTo(GstState target);
    // A change down to READY or NULL (NULL when READY fails) made on a thread
    // of the pool, waited for at most `bound`; false when it is still held
    // there (a streaming thread stuck in a read). Made here when the pool has
    // no thread free.
    bool changeWithin(GstState target, QThreadPool& pool, std::chrono::milliseconds bound);
    bool hasElement(const char* factoryName) const;
    bool hasAudioStream() const;
    // What GStreamer reports; 0 when it does not know.
    GstClockTime reportedDuration() const;
    // When no output opens, autoaudiosink plays into a fake sink until NULL.
    bool playsIntoFallbackOutput() const;
    void dropPendingMessages();
    // The element that failed posts its error, possibly after the failure is
    // returned: from its streaming thread. None when it posts none in time.
    gst::MessagePtr postedError();

private:
    QString sinkDescription_;
    gst::Ptr<GstElement> playbin_;
    gst::Ptr<GstElement> panorama_;
    gst::Ptr<GstBus> bus_;
    std::shared_ptr<WavePushReading> waveReading_ = std::make_shared<WavePushReading>();
};

// Opening and prerolling the first file leave pages free in malloc's one
// arena that playing does not take again; malloc keeps them until told. Once
// per process, as the first file plays.
void giveBackMemoryAfterFirstPlay();

bool isMadeBy(GstObject* object, const char* factoryName);
// autoaudiosink's warning that no output opened and a fake sink stands in.
bool isFallbackOutput(GstObject* source);
