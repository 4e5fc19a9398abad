/*
 * Gathers the length a track's own bytes give, and counts an MP3's exact length on a thread pool.
 * readLengthFacts fills only the facts that belong to the container and leaves the others at their
 * defaults.
 */
#include "player/engine/track/track_length.h"

#include "player/engine/track/au_header.h"
#include "player/engine/track/flac_length.h"

namespace {

// WAVE_FORMAT_MPEGLAYER3: an MP3 stream inside a WAV.
constexpr quint16 kMpegLayer3Format = 0x55;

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
    case TrackHeader::Container::Flac:
        // Samples times GST_SECOND can pass 64 bits, which the scale function allows for: 441000
        // samples at 44100 Hz give 10 s.
        if (const auto flac = header.flac ? flacLength(file, *header.flac) : std::nullopt)
            facts.flac = gst_util_uint64_scale(flac->samples, GST_SECOND, guint64(flac->sampleRate));
        break;
    case TrackHeader::Container::Ogg:
    case TrackHeader::Container::Mp4:
        break;
    case TrackHeader::Container::Mpeg:
        facts.mp3 = mp3DurationAtOnce(file, tags);
        break;
    }
    return facts;
}

void countMp3Length(QThreadPool& pool, SharedTrackFile file, const mp3::TagLayout& tags,
                    std::shared_ptr<std::atomic<bool>> cancelled, std::function<void(GstClockTime)> counted)
{
    // The task holds its own share of the file and the flag and a copy of the tags, so it does not
    // depend on the caller's lifetime.
    pool.start([file = std::move(file), tags, cancelled = std::move(cancelled), counted = std::move(counted)] {
        const GstClockTime duration = mp3Duration(*file, tags, cancelled.get());
        // The flag is read again because a cancelled count may have stopped partway.
        if (!*cancelled && GST_CLOCK_TIME_IS_VALID(duration))
            counted(duration);
    });
}
