/*
 * Converts an MP3's sample count to nanoseconds.
 */
#include "player/engine/mp3_duration.h"

#include "player/engine/mp3/mp3_stream_length.h"
#include "player/engine/read_only_file.h"

GstClockTime mp3Duration(const QByteArray& localPath)
{
    const ReadOnlyFile file(localPath);
    const auto length = mp3::streamLength(file);
    if (!length || length->samples == 0)
        return GST_CLOCK_TIME_NONE;
    // The scaling keeps the product from overflowing 64 bits: 441000 samples at 44100 Hz give 10
    // s.
    return gst_util_uint64_scale(length->samples, GST_SECOND, guint64(length->sampleRate));
}
