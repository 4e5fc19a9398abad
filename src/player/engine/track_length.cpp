#include "player/engine/track_length.h"

#include "player/engine/adpcm_wave_timing.h"
#include "player/engine/mp3_duration.h"
#include "player/engine/pipeline.h"

#include <algorithm>

namespace {

TrackLength mp3LengthAtPreroll(GstClockTime reported, const TrackFile& file)
{
    const Mp3DurationAtOnce atOnce = mp3DurationAtOnce(file.procPath());
    if (!GST_CLOCK_TIME_IS_VALID(atOnce.duration))
        return {reported, false};
    if (atOnce.exact)
        return {atOnce.duration, false};
    // Both GStreamer's estimate and the scaled head can be long for VBR;
    // the shorter one, but never less than the frames already seen.
    const GstClockTime guess = reported > 0 ? std::min(reported, atOnce.duration) : atOnce.duration;
    return {std::max(guess, atOnce.least), true};
}

} // namespace

TrackLength lengthAtPreroll(const Pipeline& pipeline, const TrackFile& file)
{
    if (pipeline.hasElement("wavparse")) {
        const GstClockTime counted = adpcmWaveDuration(file.procPath());
        if (GST_CLOCK_TIME_IS_VALID(counted))
            return {counted, false};
    }
    const GstClockTime reported = pipeline.reportedDuration();
    if (pipeline.hasElement("mpegaudioparse"))
        return mp3LengthAtPreroll(reported, file);
    return {reported, false};
}

void countMp3Length(QThreadPool& pool, SharedTrackFile file, std::shared_ptr<std::atomic<bool>> cancelled,
                    std::function<void(GstClockTime)> counted)
{
    pool.start([file = std::move(file), cancelled = std::move(cancelled), counted = std::move(counted)] {
        const GstClockTime duration = mp3Duration(file->procPath(), cancelled.get());
        if (!*cancelled && GST_CLOCK_TIME_IS_VALID(duration))
            counted(duration);
    });
}
