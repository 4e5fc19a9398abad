#include "player/engine/track_length.h"

#include "player/engine/adpcm_wave_timing.h"
#include "player/engine/au_header.h"
#include "player/engine/mp3_duration.h"
#include "player/engine/pipeline.h"


namespace {

TrackLength mp3LengthAtPreroll(GstClockTime reported, const TrackFile& file, const mp3::TagLayout& tags)
{
    const Mp3DurationAtOnce atOnce = mp3DurationAtOnce(file, tags);
    if (!GST_CLOCK_TIME_IS_VALID(atOnce.duration))
        return {reported, false};
    if (atOnce.exact)
        return {atOnce.duration, false};
    // GStreamer's estimate and the scaled head can both be long for VBR (a
    // quiet start, and 333.8 s were shown for a 300 s file): a seek made on
    // the guess must stay inside the file, so the guess is what it holds at
    // the least, until the count tells the exact length.
    return {atOnce.least, true};
}

} // namespace

TrackLength lengthAtPreroll(const Pipeline& pipeline, const TrackFile& file, const mp3::TagLayout& tags)
{
    if (pipeline.hasElement("wavparse")) {
        const GstClockTime counted = adpcmWaveDuration(file.procPath());
        if (GST_CLOCK_TIME_IS_VALID(counted))
            return {counted, false};
    }
    // auparse reports nothing for a file whose data lies beyond its first buffer.
    if (pipeline.hasElement("auparse")) {
        const GstClockTime counted = auDuration(file);
        if (GST_CLOCK_TIME_IS_VALID(counted))
            return {counted, false};
    }
    const GstClockTime reported = pipeline.reportedDuration();
    if (pipeline.hasElement("mpegaudioparse"))
        return mp3LengthAtPreroll(reported, file, tags);
    return {reported, false};
}

void countMp3Length(QThreadPool& pool, SharedTrackFile file, const mp3::TagLayout& tags,
                    std::shared_ptr<std::atomic<bool>> cancelled, std::function<void(GstClockTime)> counted)
{
    pool.start([file = std::move(file), tags, cancelled = std::move(cancelled), counted = std::move(counted)] {
        const GstClockTime duration = mp3Duration(*file, tags, cancelled.get());
        if (!*cancelled && GST_CLOCK_TIME_IS_VALID(duration))
            counted(duration);
    });
}
