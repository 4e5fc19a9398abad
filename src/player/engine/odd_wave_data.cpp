#include "player/engine/odd_wave_data.h"

#include "player/engine/gst_ptr.h"

namespace {

// Told that upstream can only push, wavparse asks for that.
GstPadProbeReturn offerPushOnly(GstPad*, GstPadProbeInfo* info, gpointer)
{
    GstQuery* query = GST_PAD_PROBE_INFO_QUERY(info);
    if (GST_QUERY_TYPE(query) != GST_QUERY_SCHEDULING)
        return GST_PAD_PROBE_OK;
    gst_query_set_scheduling(query, GST_SCHEDULING_FLAG_SEEKABLE, 1, -1, 0);
    gst_query_add_scheduling_mode(query, GST_PAD_MODE_PUSH);
    return GST_PAD_PROBE_HANDLED;
}

} // namespace

void readOddWaveDataByPushes(GstElement* wavparse)
{
    const gst::Ptr<GstPad> input(gst_element_get_static_pad(wavparse, "sink"));
    gst_pad_add_probe(input.get(), GST_PAD_PROBE_TYPE_QUERY_UPSTREAM, offerPushOnly, nullptr, nullptr);
}
