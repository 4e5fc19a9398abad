/*
 * Runs the file through a decoder into a sink that discards the sound, then takes the end of the
 * last buffer, its timestamp plus its duration, as the length.
 */
#include "support/decoded_length.h"

#include "player/engine/gst_ptr.h"
#include "support/gst_pipeline_run.h"

double decodedSeconds(const QString& path)
{
    GstClockTime end = GST_CLOCK_TIME_NONE;
    // With sync=false the sink takes buffers as fast as they decode, not in real time.
    const QString failure = runPipelineToEnd(
        QStringLiteral("filesrc location=\"%1\" ! decodebin ! audioconvert ! fakesink name=out sync=false")
            .arg(path),
        [&end](GstElement* pipeline) {
            const gst::Ptr<GstElement> sink(gst_bin_get_by_name(GST_BIN(pipeline), "out"));
            GstSample* rawSample = nullptr;
            g_object_get(sink.get(), "last-sample", &rawSample, nullptr);
            // g_object_get hands over a reference of its own, which this pointer releases.
            const gst::SamplePtr sample(rawSample);
            const GstBuffer* buffer = sample ? gst_sample_get_buffer(sample.get()) : nullptr;
            if (buffer && GST_BUFFER_PTS_IS_VALID(buffer) && GST_BUFFER_DURATION_IS_VALID(buffer))
                end = GST_BUFFER_PTS(buffer) + GST_BUFFER_DURATION(buffer);
        });
    return failure.isEmpty() && GST_CLOCK_TIME_IS_VALID(end) ? double(end) / GST_SECOND : -1;
}
