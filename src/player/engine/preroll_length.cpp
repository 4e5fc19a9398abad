#include "player/engine/preroll_length.h"

#include "player/engine/pipeline.h"

namespace {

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

TrackLength lengthAtPreroll(const Pipeline& pipeline, const LengthFacts& facts)
{
    if (pipeline.hasElement("wavparse") && GST_CLOCK_TIME_IS_VALID(facts.adpcm))
        return {facts.adpcm, false};
    // auparse reports nothing for a file whose data lies beyond its first buffer.
    if (pipeline.hasElement("auparse") && GST_CLOCK_TIME_IS_VALID(facts.au))
        return {facts.au, false};
    // flacparse guesses from the bitrate where STREAMINFO counts no samples.
    if (pipeline.hasElement("flacparse") && GST_CLOCK_TIME_IS_VALID(facts.flac))
        return {facts.flac, false};
    const GstClockTime reported = pipeline.reportedDuration();
    if (pipeline.hasElement("mpegaudioparse"))
        return mp3LengthAtPreroll(reported, facts.mp3);
    return {reported, false};
}
