#include "player/engine/track_length.h"

#include "player/engine/adpcm_wave_timing.h"
#include "player/engine/au_header.h"
#include "player/engine/mp3_duration.h"
#include "player/engine/pipeline.h"

namespace {

// WAVE_FORMAT_MPEGLAYER3: an MP3 stream inside a WAV.
constexpr quint16 kMpegLayer3Format = 0x55;

TrackLength mp3LengthAtPreroll(GstClockTime reported, const Mp3DurationAtOnce& atOnce)
{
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

LengthFacts readLengthFacts(const TrackFile& file, const mp3::TagLayout& tags, const TrackHeader& header)
{
    LengthFacts facts;
    switch (header.container) {
    case TrackHeader::Container::Au:
        if (header.au)
            facts.au = auDuration(*header.au, file.size());
        break;
    case TrackHeader::Container::Wave:
        if (header.wave) {
            facts.adpcm = adpcmWaveDuration(*header.wave);
            if (header.wave->formatTag == kMpegLayer3Format)
                facts.mp3 = mp3DurationAtOnce(file, tags);
        }
        break;
    case TrackHeader::Container::Mpeg:
        facts.mp3 = mp3DurationAtOnce(file, tags);
        break;
    }
    return facts;
}

TrackLength lengthAtPreroll(const Pipeline& pipeline, const LengthFacts& facts)
{
    if (pipeline.hasElement("wavparse") && GST_CLOCK_TIME_IS_VALID(facts.adpcm))
        return {facts.adpcm, false};
    // auparse reports nothing for a file whose data lies beyond its first buffer.
    if (pipeline.hasElement("auparse") && GST_CLOCK_TIME_IS_VALID(facts.au))
        return {facts.au, false};
    const GstClockTime reported = pipeline.reportedDuration();
    if (pipeline.hasElement("mpegaudioparse"))
        return mp3LengthAtPreroll(reported, facts.mp3);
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
