/*
 * Switches the panorama element between passing buffers through and processing them. The choice is
 * made again from two sides: a probe on the sink pad reacts to new caps, and
 * updateBalancePassthrough() reacts to a new balance using the caps the pad already has. Both end
 * in decide(), which needs stereo input and a centred position together.
 */
#include "player/engine/balance_passthrough.h"

#include "player/engine/gst_ptr.h"

#include <gst/base/gstbasetransform.h>

#include <mutex>

namespace {

constexpr int kStereo = 2;

// The streaming thread (new caps) and the engine's thread (new balance) both decide.
std::mutex& decisionMutex()
{
    static std::mutex mutex;
    return mutex;
}

bool isStereo(const GstCaps* caps)
{
    // Missing or empty caps count as not stereo, so the element keeps processing until the channel
    // count is known.
    int channels = 0;
    return caps && gst_caps_get_size(caps) > 0
        && gst_structure_get_int(gst_caps_get_structure(caps, 0), "channels", &channels)
        && channels == kStereo;
}

bool isAtCentre(GstElement* panorama)
{
    gfloat position = 0;
    g_object_get(panorama, "panorama", &position, nullptr);
    // An exact comparison: even a slight shift from the centre has to be processed.
    return position == 0.0f;
}

void decide(GstElement* panorama, const GstCaps* input)
{
    // Held over both reading the position and setting the mode, so the other thread cannot decide
    // in between.
    const std::lock_guard<std::mutex> lock(decisionMutex());
    gst_base_transform_set_passthrough(GST_BASE_TRANSFORM(panorama), isStereo(input) && isAtCentre(panorama));
}

// Runs before the element takes the caps, so no buffer of a mono stream can
// pass through untouched.
GstPadProbeReturn decideOnCaps(GstPad*, GstPadProbeInfo* info, gpointer panorama)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) == GST_EVENT_CAPS) {
        GstCaps* caps = nullptr;
        gst_event_parse_caps(event, &caps);
        decide(GST_ELEMENT(panorama), caps);
    }
    return GST_PAD_PROBE_OK;
}

} // namespace

void keepBalancePassthroughAtCentre(GstElement* panorama)
{
    const gst::Ptr<GstPad> input(gst_element_get_static_pad(panorama, "sink"));
    gst_pad_add_probe(input.get(), GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, decideOnCaps, panorama, nullptr);
}

void updateBalancePassthrough(GstElement* panorama)
{
    const gst::Ptr<GstPad> input(gst_element_get_static_pad(panorama, "sink"));
    const gst::CapsPtr caps(gst_pad_get_current_caps(input.get()));
    decide(panorama, caps.get());
}
