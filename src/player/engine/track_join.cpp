#include "player/engine/track_join.h"

#include "player/engine/gst_ptr.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

struct TrackJoin::Shared {
    std::mutex mutex;
    std::condition_variable prepared;
    Heard heard;
    GstElement* playbin = nullptr;
    bool expected = false;
    quint64 armedId = 0;
    QByteArray armedUri;
    quint64 handedId = 0;
};

namespace {
// Less than what the output and playbin's queues hold past the point playbin
// asks (about a second): a next track still not known by then is left to the end.
constexpr std::chrono::milliseconds kExpectedTrackWait{800};

// What the output's probe waits for: the next track's stream start, then its first data.
struct OutputWatch {
    std::shared_ptr<void> shared;
    quint64 id = 0;
    bool started = false;
    GstSegment segment{};
};

// The running time a buffer is played at plus the output's latency; 0 (heard
// at once) when the buffer has no time.
GstClockTime heardAtRunningTime(GstElement* pipeline, const GstSegment& segment, GstBuffer* buffer)
{
    const GstClockTime playsAt = gst_segment_to_running_time(&segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
    if (!GST_CLOCK_TIME_IS_VALID(playsAt))
        return 0;
    const GstClockTime latency = gst_pipeline_get_latency(GST_PIPELINE(pipeline));
    return playsAt + (GST_CLOCK_TIME_IS_VALID(latency) ? latency : 0);
}

gst::Ptr<GstPad> outputPad(GstElement* playbin)
{
    GstElement* sink = nullptr;
    g_object_get(playbin, "audio-sink", &sink, nullptr);
    gst::Ptr<GstElement> owned(sink);
    return gst::Ptr<GstPad>(sink ? gst_element_get_static_pad(sink, "sink") : nullptr);
}
} // namespace

TrackJoin::TrackJoin(Heard heard) : shared_(std::make_shared<Shared>())
{
    shared_->heard = std::move(heard);
}

TrackJoin::~TrackJoin()
{
    attach(nullptr);
}

void TrackJoin::attach(GstElement* playbin)
{
    if (playbin_)
        g_signal_handlers_disconnect_matched(playbin_, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                             gpointer(aboutToFinish), nullptr);
    playbin_ = playbin;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->playbin = playbin;
    }
    forgetHandedOver();
    stopWaiting();
    if (!playbin)
        return;
    g_signal_connect_data(playbin, "about-to-finish", G_CALLBACK(aboutToFinish),
                          new std::shared_ptr<Shared>(shared_),
                          [](gpointer shared, GClosure*) { delete static_cast<std::shared_ptr<Shared>*>(shared); },
                          GConnectFlags(0));
}

void TrackJoin::expect()
{
    const std::lock_guard lock(shared_->mutex);
    shared_->expected = true;
}

void TrackJoin::arm(quint64 id, const QByteArray& uri)
{
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->armedId = id;
        shared_->armedUri = uri;
        shared_->expected = false;
    }
    shared_->prepared.notify_all();
}

void TrackJoin::disarm()
{
    const std::lock_guard lock(shared_->mutex);
    shared_->armedId = 0;
    shared_->armedUri.clear();
}

void TrackJoin::stopWaiting()
{
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->expected = false;
    }
    shared_->prepared.notify_all();
}

quint64 TrackJoin::handedOver() const
{
    const std::lock_guard lock(shared_->mutex);
    return shared_->handedId;
}

void TrackJoin::forgetHandedOver()
{
    const std::lock_guard lock(shared_->mutex);
    shared_->handedId = 0;
}

// On a streaming thread: the uri set now is played after the current one, in
// the same stream. Without a track armed the pipeline ends as usual.
void TrackJoin::aboutToFinish(GstElement* playbin, gpointer sharedPointer)
{
    const std::shared_ptr<Shared>& shared = *static_cast<std::shared_ptr<Shared>*>(sharedPointer);
    std::unique_lock lock(shared->mutex);
    shared->prepared.wait_for(lock, kExpectedTrackWait, [&] { return !shared->expected; });
    shared->expected = false;
    if (shared->armedId == 0)
        return;
    const gst::Ptr<GstPad> pad = outputPad(playbin);
    if (!pad)
        return;
    g_object_set(playbin, "uri", shared->armedUri.constData(), nullptr);
    shared->handedId = std::exchange(shared->armedId, 0);
    shared->armedUri.clear();
    shared->expected = true;
    gst_pad_add_probe(pad.get(), GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                      watchOutput, new OutputWatch{shared, shared->handedId, false},
                      [](gpointer watch) { delete static_cast<OutputWatch*>(watch); });
}

// By the next track's first data its tags and length are known, and the
// position counts from its start.
GstPadProbeReturn TrackJoin::watchOutput(GstPad*, GstPadProbeInfo* info, gpointer watchPointer)
{
    auto& watch = *static_cast<OutputWatch*>(watchPointer);
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) {
        GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
        if (GST_EVENT_TYPE(event) == GST_EVENT_STREAM_START)
            watch.started = true;
        else if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT && watch.started)
            gst_event_copy_segment(event, &watch.segment);
        return GST_PAD_PROBE_OK;
    }
    if (!watch.started)
        return GST_PAD_PROBE_OK;
    auto& shared = *static_cast<Shared*>(watch.shared.get());
    Heard heard;
    GstClockTime heardAt = 0;
    {
        const std::lock_guard lock(shared.mutex);
        if (shared.handedId == watch.id && shared.playbin) {
            heard = shared.heard;
            heardAt = heardAtRunningTime(shared.playbin, watch.segment, GST_PAD_PROBE_INFO_BUFFER(info));
        }
    }
    if (heard)
        heard(watch.id, heardAt);
    return GST_PAD_PROBE_REMOVE;
}
