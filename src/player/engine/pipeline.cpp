#include "player/engine/pipeline.h"

#include "player/engine/faults/adpcm_wave_timing.h"
#include "player/engine/balance_passthrough.h"
#include "player/engine/faults/picture_video_sink.h"
#include "player/engine/server_buffer.h"
#include "player/media_player.h"

#include <future>
#include <malloc.h>
#include <memory>
#include <mutex>

namespace {

// A change that has not settled by then is taken as it stands.
constexpr GstClockTime kStateTimeout = 5 * GST_SECOND;
// GST_PLAY_FLAG_AUDIO | GST_PLAY_FLAG_SOFT_VOLUME: the default flags would
// open a video window for cover art.
constexpr guint kAudioOnlyFlags = 0x02 | 0x10;
constexpr const char* kPanoramaName = "tarnwick_balance";
// A new stream at the sound server takes some 18 ms to start: a sample due
// earlier is dropped by the sink. The first sample of every start is due this
// much after the start, so none of a track is lost.
constexpr GstClockTime kOutputStartDelay = 25 * GST_MSECOND;
// One sample format from the panorama on, whatever each decoder makes, so a
// track that joins in another container gives the sink no new format (a
// new format at the sound server is a new stream). Float keeps 24-bit
// samples whole.
constexpr const char* kOutputFormat = "audio/x-raw,format=F32LE";

// The balance element sits before the sink and stays in place for every file.
gst::Ptr<GstElement> makeAudioSink(const QString& sinkDescription)
{
    const QByteArray description = QByteArrayLiteral("audioconvert ! audiopanorama name=")
        + kPanoramaName + " method=simple ! audioconvert ! " + kOutputFormat + " ! " + sinkDescription.toUtf8();
    GError* rawError = nullptr;
    auto bin = gst::adoptFloating(gst_parse_bin_from_description(description.constData(), TRUE, &rawError));
    const gst::ErrorPtr error(rawError);
    if (!bin || error)
        throw MediaPlayerError(QStringLiteral("Audio output \"%1\" is not usable: %2")
                                   .arg(sinkDescription,
                                        error ? QString::fromUtf8(error->message) : QString()));
    return bin;
}

// Every element playbin makes, also the sink autoaudiosink picks, passes here
// before it starts.
void setUpElement(GstElement*, GstElement* element, gpointer reading)
{
    lengthenServerBuffer(element);
    if (!isMadeBy(GST_OBJECT(element), "wavparse"))
        return;
    retimeAdpcmWave(element);
    pushWaveFilesThat(element, *static_cast<std::shared_ptr<const WavePushReading>*>(reading));
}

bool containsElement(GstElement* bin, const char* factoryName)
{
    const gst::IteratorPtr children(
        gst_bin_iterate_all_by_element_factory_name(GST_BIN(bin), factoryName));
    GValue child = G_VALUE_INIT;
    const bool found = children && gst_iterator_next(children.get(), &child) == GST_ITERATOR_OK;
    if (found)
        g_value_unset(&child);
    return found;
}

// Tags are read from the stream once it has prerolled, and a parser's
// duration estimate not at all (the duration is counted from the file); while
// playing both come several times a second: each would wake the engine.
GstBusSyncReply dropUnreadUpdates(GstBus*, GstMessage* message, gpointer)
{
    const GstMessageType type = GST_MESSAGE_TYPE(message);
    if (type != GST_MESSAGE_TAG && type != GST_MESSAGE_DURATION_CHANGED)
        return GST_BUS_PASS;
    // A message the sync handler drops is its own to release.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

} // namespace

void giveBackMemoryAfterFirstPlay()
{
    static std::once_flag once;
    std::call_once(once, [] { malloc_trim(0); });
}

bool isMadeBy(GstObject* object, const char* factoryName)
{
    GstElementFactory* factory = GST_IS_ELEMENT(object) ? gst_element_get_factory(GST_ELEMENT(object)) : nullptr;
    return factory && g_strcmp0(GST_OBJECT_NAME(factory), factoryName) == 0;
}

bool isFallbackOutput(GstObject* source)
{
    return isMadeBy(source, "autoaudiosink") && containsElement(GST_ELEMENT(source), "fakesink");
}

Pipeline::Pipeline(const QString& sinkDescription) : sinkDescription_(sinkDescription)
{
    auto playbin = gst::adoptFloating(gst_element_factory_make("playbin", nullptr));
    if (!playbin)
        throw MediaPlayerError(QStringLiteral("The player cannot start: GStreamer's playbin is not installed. "
                                              "Install GStreamer's base plugins (gstreamer1.0-plugins-base)."));
    // Found in the registry, not loaded: the balance is told missing at the start.
    for (const char* element : {"audioconvert", "audiopanorama"})
        if (!gst::Ptr<GstElementFactory>(gst_element_factory_find(element)))
            throw MediaPlayerError(QStringLiteral("The player cannot start: GStreamer's %1 is not installed. "
                                                  "Install GStreamer's base and good plugins "
                                                  "(gstreamer1.0-plugins-base, gstreamer1.0-plugins-good).")
                                       .arg(QLatin1String(element)));
    playbin_ = std::move(playbin);
    g_object_set(playbin_.get(), "flags", kAudioOnlyFlags, nullptr);
    gst_pipeline_set_delay(GST_PIPELINE(playbin_.get()), kOutputStartDelay);
    // Held by the handler: an abandoned playbin outlives this object.
    g_signal_connect_data(playbin_.get(), "element-setup", G_CALLBACK(setUpElement),
                          new std::shared_ptr<const WavePushReading>(waveReading_),
                          [](gpointer held, GClosure*) { delete static_cast<std::shared_ptr<const WavePushReading>*>(held); },
                          GConnectFlags(0));
    bus_.reset(gst_element_get_bus(playbin_.get()));
    gst_bus_set_sync_handler(bus_.get(), dropUnreadUpdates, nullptr, nullptr);
}

QString Pipeline::buildOutput()
{
    try {
        const auto sink = makeAudioSink(sinkDescription_);
        panorama_.reset(gst_bin_get_by_name(GST_BIN(sink.get()), kPanoramaName));
        keepBalancePassthroughAtCentre(panorama_.get());
        g_object_set(playbin_.get(), "audio-sink", sink.get(), nullptr);
        keepPicturesFromVideoSinks(playbin_.get());
        return {};
    } catch (const MediaPlayerError& error) {
        return error.message();
    }
}

Pipeline::~Pipeline()
{
    if (playbin_)
        gst_element_set_state(playbin_.get(), GST_STATE_NULL);
}

int Pipeline::busDescriptor() const
{
    GPollFD pollFd{};
    gst_bus_get_pollfd(bus_.get(), &pollFd);
    return pollFd.fd;
}

GstElement* Pipeline::release()
{
    return playbin_.release();
}

GstStateChangeReturn Pipeline::changeTo(GstState target)
{
    GstStateChangeReturn result = gst_element_set_state(playbin_.get(), target);
    if (result == GST_STATE_CHANGE_ASYNC)
        result = gst_element_get_state(playbin_.get(), nullptr, nullptr, kStateTimeout);
    return result;
}

std::optional<GstClockTime> Pipeline::runningTime() const
{
    if (GST_STATE(playbin_.get()) != GST_STATE_PLAYING)
        return std::nullopt;
    const gst::Ptr<GstClock> clock(gst_element_get_clock(playbin_.get()));
    if (!clock)
        return std::nullopt;
    // Just after a start the base time is still ahead of the clock.
    const GstClockTime now = gst_clock_get_time(clock.get());
    const GstClockTime base = gst_element_get_base_time(playbin_.get());
    return now > base ? now - base : 0;
}

namespace {
void changeDownTo(GstElement* playbin, GstState target)
{
    if (gst_element_set_state(playbin, target) == GST_STATE_CHANGE_FAILURE && target != GST_STATE_NULL)
        gst_element_set_state(playbin, GST_STATE_NULL);
}
} // namespace

bool Pipeline::changeWithin(GstState target, QThreadPool& pool, std::chrono::milliseconds bound)
{
    auto changed = std::make_shared<std::promise<void>>();
    std::future<void> done = changed->get_future();
    auto* playbin = GST_ELEMENT(gst_object_ref(playbin_.get()));
    const bool started = pool.tryStart([playbin, target, changed] {
        changeDownTo(playbin, target);
        gst_object_unref(playbin);
        changed->set_value();
    });
    if (started)
        return done.wait_for(bound) == std::future_status::ready;
    changeDownTo(playbin, target);
    gst_object_unref(playbin);
    return true;
}

void Pipeline::decideWaveReading(const TrackFile& file, bool pushed)
{
    waveReading_->decide(file.procPath(), pushed);
}

void Pipeline::setTrack(const TrackFile& file, bool wavePushed)
{
    decideWaveReading(file, wavePushed);
    g_object_set(playbin_.get(), "uri", file.uri().constData(), nullptr);
}

GstStateChangeReturn Pipeline::startChangeTo(GstState target)
{
    return gst_element_set_state(playbin_.get(), target);
}

bool Pipeline::hasElement(const char* factoryName) const
{
    return containsElement(playbin_.get(), factoryName);
}

bool Pipeline::hasAudioStream() const
{
    gint audioStreams = 0;
    g_object_get(playbin_.get(), "n-audio", &audioStreams, nullptr);
    return audioStreams >= 1;
}

GstClockTime Pipeline::reportedDuration() const
{
    gint64 reported = 0;
    return gst_element_query_duration(playbin_.get(), GST_FORMAT_TIME, &reported) && reported > 0
        ? GstClockTime(reported)
        : 0;
}

bool Pipeline::playsIntoFallbackOutput() const
{
    const gst::IteratorPtr outputs(
        gst_bin_iterate_all_by_element_factory_name(GST_BIN(playbin_.get()), "autoaudiosink"));
    GValue output = G_VALUE_INIT;
    if (!outputs || gst_iterator_next(outputs.get(), &output) != GST_ITERATOR_OK)
        return false;
    const bool fellBack = isFallbackOutput(GST_OBJECT(g_value_get_object(&output)));
    g_value_unset(&output);
    return fellBack;
}

void Pipeline::dropPendingMessages()
{
    gst_bus_set_flushing(bus_.get(), TRUE);
    gst_bus_set_flushing(bus_.get(), FALSE);
}

gst::MessagePtr Pipeline::postedError()
{
    return gst::MessagePtr(gst_bus_timed_pop_filtered(bus_.get(), GST_SECOND, GST_MESSAGE_ERROR));
}
