/*
 * Corrects the times at wavparse's source pad with a single probe that sees buffers and events in
 * both directions. A caps event sets the scale, the ratio of wavparse's byte rate to the true one;
 * buffers and segments going down are multiplied by it, and seeks coming up are divided by it.
 * Caps precede the segment and buffers in a GStreamer stream, so the scale is known before it is
 * needed.
 */
#include "player/engine/faults/adpcm_wave_timing.h"

#include "player/engine/gst_ptr.h"
#include "player/engine/track/wave_header.h"

#include <QtEndian>
#include <atomic>

namespace {

constexpr quint16 kMicrosoftAdpcm = 0x0002;
constexpr quint16 kImaAdpcm = 0x0011;

// wavparse's seconds per true second; 1 until the caps say otherwise.
struct Timing {
    // Atomic because a seek can arrive on another thread than the streaming one, which writes the
    // scale.
    std::atomic<double> scale{1.0};
};

// The true byte rate of an ADPCM stream: whole blocks of a known number of samples.
double adpcmBytesPerSecond(const GstStructure* caps)
{
    gint rate = 0;
    gint blockAlign = 0;
    const GValue* codecData = gst_structure_get_value(caps, "codec_data");
    if (!gst_structure_has_name(caps, "audio/x-adpcm") || !codecData || !GST_VALUE_HOLDS_BUFFER(codecData)
        || !gst_structure_get_int(caps, "rate", &rate) || !gst_structure_get_int(caps, "block_align", &blockAlign))
        return 0;
    quint8 samples[2] = {};
    if (gst_buffer_extract(gst_value_get_buffer(codecData), 0, samples, sizeof samples) != sizeof samples)
        return 0;
    // The codec data begins with the samples per block, low byte first.
    const quint16 samplesPerBlock = qFromLittleEndian<quint16>(samples);
    // Blocks of 512 bytes holding 1017 samples at 22050 Hz give about 11101 bytes per second. A
    // result of 0 stands for a rate that cannot be told.
    return samplesPerBlock > 0 ? double(blockAlign) * rate / samplesPerBlock : 0;
}

// wavparse's own byte rate, from the length it gives in bytes and in time.
double parserBytesPerSecond(GstPad* output)
{
    gint64 bytes = 0;
    gint64 time = 0;
    if (!gst_pad_query_duration(output, GST_FORMAT_BYTES, &bytes)
        || !gst_pad_query_duration(output, GST_FORMAT_TIME, &time) || bytes <= 0 || time <= 0)
        return 0;
    return double(bytes) * GST_SECOND / double(time);
}

guint64 scaled(guint64 time, double factor)
{
    // An unset time must stay unset, as scaling GST_CLOCK_TIME_NONE would turn it into an ordinary
    // number. The 0.5 rounds to the nearest nanosecond.
    return GST_CLOCK_TIME_IS_VALID(time) ? guint64(double(time) * factor + 0.5) : time;
}

void learnScale(GstPad* output, GstCaps* caps, Timing& timing)
{
    const double trueRate = caps && !gst_caps_is_empty(caps) ? adpcmBytesPerSecond(gst_caps_get_structure(caps, 0)) : 0;
    const double parserRate = trueRate > 0 ? parserBytesPerSecond(output) : 0;
    // With 22000 bytes per second from wavparse and 11000 in truth the scale is 2: a buffer
    // stamped 3 s becomes 6 s, and a seek to 6 s is sent up as 3 s. If either rate is unknown the
    // scale returns to 1, which also clears what earlier caps had set.
    timing.scale = parserRate > 0 ? parserRate / trueRate : 1.0;
}

GstEvent* retimedSegment(GstEvent* event, double factor)
{
    GstSegment segment;
    gst_event_copy_segment(event, &segment);
    // Only times are rescaled; null tells replaceEvent() to leave the event as it is.
    if (segment.format != GST_FORMAT_TIME)
        return nullptr;
    for (guint64* time : {&segment.start, &segment.stop, &segment.time, &segment.position, &segment.base,
                          &segment.duration})
        *time = scaled(*time, factor);
    GstEvent* retimed = gst_event_new_segment(&segment);
    // The sequence number is carried over so that the segment can still be matched to the seek
    // that caused it.
    gst_event_set_seqnum(retimed, gst_event_get_seqnum(event));
    return retimed;
}

GstEvent* retimedSeek(GstEvent* event, double factor)
{
    gdouble rate = 1;
    GstFormat format = GST_FORMAT_UNDEFINED;
    GstSeekFlags flags{};
    GstSeekType startType = GST_SEEK_TYPE_NONE;
    GstSeekType stopType = GST_SEEK_TYPE_NONE;
    gint64 start = 0;
    gint64 stop = 0;
    gst_event_parse_seek(event, &rate, &format, &flags, &startType, &start, &stopType, &stop);
    if (format != GST_FORMAT_TIME)
        return nullptr;
    // Negative values pass unchanged, among them the -1 that means no stop time.
    const auto back = [factor](gint64 time) { return time < 0 ? time : gint64(scaled(guint64(time), 1 / factor)); };
    GstEvent* retimed = gst_event_new_seek(rate, format, flags, startType, back(start), stopType, back(stop));
    gst_event_set_seqnum(retimed, gst_event_get_seqnum(event));
    return retimed;
}

void replaceEvent(GstPadProbeInfo* info, GstEvent* replacement)
{
    if (!replacement)
        return;
    // The probe's info holds the reference to the event: the old one is released here and the
    // replacement's takes its place.
    gst_event_unref(GST_PAD_PROBE_INFO_EVENT(info));
    GST_PAD_PROBE_INFO_DATA(info) = replacement;
}

GstPadProbeReturn retime(GstPad* output, GstPadProbeInfo* info, gpointer data)
{
    Timing& timing = *static_cast<Timing*>(data);
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
        // Read once, so that all three times of a buffer are scaled alike.
        const double factor = timing.scale;
        if (factor == 1.0)
            return GST_PAD_PROBE_OK;
        // This takes over the reference and may return a copy when the buffer is shared, so the
        // info has to be pointed at the result below.
        GstBuffer* buffer = gst_buffer_make_writable(GST_PAD_PROBE_INFO_BUFFER(info));
        GST_BUFFER_PTS(buffer) = scaled(GST_BUFFER_PTS(buffer), factor);
        GST_BUFFER_DTS(buffer) = scaled(GST_BUFFER_DTS(buffer), factor);
        GST_BUFFER_DURATION(buffer) = scaled(GST_BUFFER_DURATION(buffer), factor);
        GST_PAD_PROBE_INFO_DATA(info) = buffer;
        return GST_PAD_PROBE_OK;
    }
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    switch (GST_EVENT_TYPE(event)) {
    case GST_EVENT_CAPS: {
        GstCaps* caps = nullptr;
        gst_event_parse_caps(event, &caps);
        learnScale(output, caps, timing);
        break;
    }
    case GST_EVENT_SEGMENT:
        if (timing.scale != 1.0)
            replaceEvent(info, retimedSegment(event, timing.scale));
        break;
    case GST_EVENT_SEEK:
        if (timing.scale != 1.0)
            replaceEvent(info, retimedSeek(event, timing.scale));
        break;
    default:
        break;
    }
    return GST_PAD_PROBE_OK;
}

void forget(gpointer data)
{
    delete static_cast<Timing*>(data);
}

} // namespace

void retimeAdpcmWave(GstElement* wavparse)
{
    const gst::Ptr<GstPad> output(gst_element_get_static_pad(wavparse, "src"));
    if (!output)
        return;
    // The probe owns the Timing: forget() deletes it when the probe is removed or the pad goes
    // away.
    gst_pad_add_probe(output.get(),
                      GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM
                                      | GST_PAD_PROBE_TYPE_EVENT_UPSTREAM),
                      retime, new Timing, forget);
}
