/*
 * Finds an MP3's exact length by running the whole file through a throwaway GStreamer pipeline
 * that parses frames without decoding them. parsedMp3Duration builds the pipeline, blocks the
 * calling thread until the end, an error or the timeout, then reads the end of the last frame the
 * sink received. That read must come before the pipeline goes to NULL, because the sink drops its
 * last sample on the way down.
 */
#include "player/mp3_duration.h"

#include "player/gst_ptr.h"

namespace {

gst::Ptr<GstElement> makeElement(const char* factory)
{
    return gst::adoptFloating(gst_element_factory_make(factory, nullptr));
}

// filesrc ! mpegaudioparse ! fakesink sync=false
gst::Ptr<GstElement> parsePipeline(const QByteArray& localPath, GstElement*& sinkOut)
{
    auto pipeline = gst::adoptFloating(gst_pipeline_new(nullptr));
    auto source = makeElement("filesrc");
    auto parser = makeElement("mpegaudioparse");
    auto sink = makeElement("fakesink");
    // A factory whose plugin is not installed yields null, so each element is checked before use.
    if (!pipeline || !source || !parser || !sink)
        return nullptr;
    g_object_set(source.get(), "location", localPath.constData(), nullptr);
    // Without this the sink would wait for the clock, and parsing would take as long as playing.
    g_object_set(sink.get(), "sync", FALSE, nullptr);
    gst_bin_add_many(GST_BIN(pipeline.get()), source.get(), parser.get(), sink.get(), nullptr);
    // Elements can be linked only inside a common bin, hence the adding first.
    if (!gst_element_link_many(source.get(), parser.get(), sink.get(), nullptr))
        return nullptr;
    // Borrowed: the bin keeps the sink alive, so this pointer is good only while the pipeline is.
    sinkOut = sink.get();
    return pipeline;
}

// The parser stamps every frame by counting samples, so the last frame's end
// is exact; its duration query only estimates from the mean bitrate, which is
// off by percents for VBR.
GstClockTime endOfLastFrame(GstElement* sink)
{
    GstSample* rawSample = nullptr;
    g_object_get(sink, "last-sample", &rawSample, nullptr);
    const gst::SamplePtr sample(rawSample);
    GstBuffer* buffer = sample ? gst_sample_get_buffer(sample.get()) : nullptr;
    if (!buffer || !GST_BUFFER_PTS_IS_VALID(buffer) || !GST_BUFFER_DURATION_IS_VALID(buffer))
        return GST_CLOCK_TIME_NONE;
    // A last frame stamped 59.976 s and lasting 24 ms gives 60 s.
    return GST_BUFFER_PTS(buffer) + GST_BUFFER_DURATION(buffer);
}

} // namespace

GstClockTime parsedMp3Duration(const QByteArray& localPath, GstClockTime timeout)
{
    GstElement* sink = nullptr;
    auto pipeline = parsePipeline(localPath, sink);
    if (!pipeline)
        return GST_CLOCK_TIME_NONE;
    gst_element_set_state(pipeline.get(), GST_STATE_PLAYING);
    gst::Ptr<GstBus> bus(gst_element_get_bus(pipeline.get()));
    gst::MessagePtr end(gst_bus_timed_pop_filtered(
        bus.get(), timeout, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
    // The message is null on a timeout, which counts as not parsed, just like an error.
    const bool parsed = end && GST_MESSAGE_TYPE(end.get()) == GST_MESSAGE_EOS;
    const GstClockTime duration = parsed ? endOfLastFrame(sink) : GST_CLOCK_TIME_NONE;
    gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    return duration;
}
