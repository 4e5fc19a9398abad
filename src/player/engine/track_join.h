#pragma once

#include <gst/gst.h>

#include <QByteArray>
#include <functional>
#include <memory>

// The next track, handed to playbin on its streaming thread as the one playing
// is about to finish (its last data read), so that the next one's first sample
// follows the last one's in the same stream. The engine arms it with the file
// it has prepared and learns, on a streaming thread, when the next track's
// first data reaches the output and at what running time it will be heard.
class TrackJoin {
public:
    // Called on a streaming thread with the id of the track whose first data
    // reached the output, and the pipeline's running time it is heard at (the
    // output's buffer still holds the end of the track before; a pause holds
    // the running time).
    using Heard = std::function<void(quint64 id, GstClockTime heardAt)>;

    explicit TrackJoin(Heard heard);
    ~TrackJoin();
    TrackJoin(const TrackJoin&) = delete;
    TrackJoin& operator=(const TrackJoin&) = delete;

    // The pipeline whose ends it joins; none (nullptr) lets it go.
    void attach(GstElement* playbin);
    // A next track is on its way: playbin asking for one meanwhile waits (a
    // while) for arm() or stopWaiting(). A short track is read to its end as
    // it prerolls, or as it is handed over, before the one after it is known:
    // a track handed over is expected to get a next one of its own.
    void expect();
    void arm(quint64 id, const QByteArray& uri);
    // The track armed stays out, unless it has been handed over already.
    void disarm();
    // Playbin's streaming thread, waiting for a track expected, goes on without
    // it: none comes, or something needs that thread (a flush, a change to READY).
    void stopWaiting();
    // The track handed to playbin and not heard yet; 0 when none is.
    quint64 handedOver() const;
    // The track handed over is heard now, or will not be after all.
    void forgetHandedOver();

private:
    struct Shared;
    static void aboutToFinish(GstElement* playbin, gpointer shared);
    static GstPadProbeReturn watchOutput(GstPad* pad, GstPadProbeInfo* info, gpointer watch);

    std::shared_ptr<Shared> shared_;
    GstElement* playbin_ = nullptr;
};
