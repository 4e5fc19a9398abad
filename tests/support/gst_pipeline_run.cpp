/*
 * Parses the description, plays the pipeline and blocks the calling thread until end of stream, an
 * error or 60 seconds.
 */
#include "support/gst_pipeline_run.h"

#include "player/engine/gst_error_text.h"
#include "player/engine/gst_ptr.h"

QString runPipelineToEnd(const QString& description,
                         const std::function<void(GstElement* pipeline)>& atEnd,
                         const std::function<void(GstElement* pipeline)>& atStart)
{
    GError* rawError = nullptr;
    const auto pipeline = gst::adoptFloating(gst_parse_launch(description.toUtf8().constData(), &rawError));
    const gst::ErrorPtr error(rawError);
    // GStreamer may return a pipeline and an error together, when it could parse only a part, so
    // either sign counts as failure.
    if (!pipeline || error)
        return error ? QString::fromUtf8(error->message) : QStringLiteral("pipeline did not parse");
    if (atStart)
        atStart(pipeline.get());
    gst_element_set_state(pipeline.get(), GST_STATE_PLAYING);
    const gst::Ptr<GstBus> bus(gst_element_get_bus(pipeline.get()));
    const gst::MessagePtr end(gst_bus_timed_pop_filtered(
        bus.get(), 60 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
    const bool ended = end && GST_MESSAGE_TYPE(end.get()) == GST_MESSAGE_EOS;
    if (ended && atEnd)
        atEnd(pipeline.get());
    // An element must be in NULL before its last reference goes; this comes before the results are
    // told apart, so a timeout stops the pipeline too.
    gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    if (!end)
        return QStringLiteral("pipeline did not finish");
    return ended ? QString() : gstErrorText(end.get());
}
