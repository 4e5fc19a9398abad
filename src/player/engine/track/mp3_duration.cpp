/*
 * Turns the sample counts of the mp3 namespace into GStreamer clock times. The overloads that take
 * a path open the file, walk its tags and pass both on to the overloads that do the work; a stream
 * without a start or without samples gives no time.
 */
#include "player/engine/track/mp3_duration.h"

#include "player/engine/track/mp3/mp3_stream_length.h"
#include "player/engine/track/track_file.h"

namespace {

GstClockTime timeOf(quint64 samples, int sampleRate)
{
    // The product is formed in more than 64 bits: samples times 1000000000 would overflow from
    // about 18 billion samples. 441000 samples at 44100 Hz give 10 seconds.
    return gst_util_uint64_scale(samples, GST_SECOND, guint64(sampleRate));
}

} // namespace

GstClockTime mp3Duration(const TrackBytes& file, const mp3::TagLayout& tags, const std::atomic<bool>* cancelled)
{
    const auto start = mp3::streamStart(file, tags.audio);
    if (!start)
        return GST_CLOCK_TIME_NONE;
    // The header's count spares the walk, the one step here that `cancelled` can stop.
    const auto length = start->counted ? start->counted : mp3::walkedLength(file, *start, mp3::kChunkBytes, cancelled);
    if (!length || length->samples == 0)
        return GST_CLOCK_TIME_NONE;
    return timeOf(length->samples, length->sampleRate);
}

Mp3DurationAtOnce mp3DurationAtOnce(const TrackBytes& file, const mp3::TagLayout& tags)
{
    const auto start = mp3::streamStart(file, tags.audio);
    if (!start)
        return {};
    const mp3::LengthAtOnce known = mp3::lengthAtOnce(file, *start);
    if (known.length.samples == 0)
        return {};
    const int rate = known.length.sampleRate;
    return {timeOf(known.length.samples, rate), known.exact, timeOf(known.leastSamples, rate)};
}

GstClockTime mp3Duration(const QByteArray& localPath, const std::atomic<bool>* cancelled)
{
    const TrackFile file(localPath);
    return mp3Duration(file, mp3::walkTags(file), cancelled);
}

Mp3DurationAtOnce mp3DurationAtOnce(const QByteArray& localPath)
{
    const TrackFile file(localPath);
    return mp3DurationAtOnce(file, mp3::walkTags(file));
}
