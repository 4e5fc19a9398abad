/*
 * Answers wavparse's scheduling query in place of upstream for chosen files, so that it reads them
 * by push. The choice is recorded per path under a mutex, and a probe on the sink pad looks it up
 * when the query passes. It must be recorded before wavparse asks, because an unknown path counts
 * as not pushed.
 */
#include "player/engine/faults/wave_push_reading.h"

#include "player/engine/gst_ptr.h"

namespace {

// The local file upstream reads from, asked of the source; empty for any other source.
QByteArray upstreamFile(GstPad* input)
{
    const gst::QueryPtr query(gst_query_new_uri());
    gchar* rawUri = nullptr;
    if (!gst_pad_peer_query(input, query.get()))
        return {};
    gst_query_parse_uri(query.get(), &rawUri);
    // The parsed URI is a copy to be freed here; one that is not a file URI gives a null path and
    // so an empty result.
    const gst::CharPtr uri(rawUri);
    const gst::CharPtr path(uri ? g_filename_from_uri(uri.get(), nullptr, nullptr) : nullptr);
    return path ? QByteArray(path.get()) : QByteArray();
}

// Told that upstream can only push, wavparse asks for that.
GstPadProbeReturn offerPushOnly(GstPad* input, GstPadProbeInfo* info, gpointer reading)
{
    GstQuery* query = GST_PAD_PROBE_INFO_QUERY(info);
    if (GST_QUERY_TYPE(query) != GST_QUERY_SCHEDULING)
        return GST_PAD_PROBE_OK;
    const QByteArray file = upstreamFile(input);
    if (file.isEmpty() || !(*static_cast<std::shared_ptr<const WavePushReading>*>(reading))->isPushed(file))
        return GST_PAD_PROBE_OK;
    // Push is the only mode added, so wavparse finds no pull mode to choose.
    gst_query_set_scheduling(query, GST_SCHEDULING_FLAG_SEEKABLE, 1, -1, 0);
    gst_query_add_scheduling_mode(query, GST_PAD_MODE_PUSH);
    // HANDLED returns this answer to wavparse and keeps the query from going on upstream.
    return GST_PAD_PROBE_HANDLED;
}

} // namespace

void WavePushReading::decide(const QByteArray& localPath, bool pushed)
{
    const std::lock_guard lock(mutex_);
    pushed_[localPath] = pushed;
}

bool WavePushReading::isPushed(const QByteArray& localPath) const
{
    const std::lock_guard lock(mutex_);
    const auto decided = pushed_.find(localPath);
    return decided != pushed_.end() && decided->second;
}

void pushWaveFilesThat(GstElement* wavparse, std::shared_ptr<const WavePushReading> reading)
{
    const gst::Ptr<GstPad> input(gst_element_get_static_pad(wavparse, "sink"));
    // The probe owns this heap copy of the shared pointer, which keeps the decisions alive until
    // the probe goes and the lambda deletes it.
    gst_pad_add_probe(input.get(), GST_PAD_PROBE_TYPE_QUERY_UPSTREAM, offerPushOnly,
                      new std::shared_ptr<const WavePushReading>(std::move(reading)),
                      [](gpointer held) { delete static_cast<std::shared_ptr<const WavePushReading>*>(held); });
}
