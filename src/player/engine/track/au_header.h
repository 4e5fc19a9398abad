#pragma once

#include "player/engine/track/mp3/mp3_bytes.h"

#include <gst/gst.h>

#include <optional>

// GStreamer 1.22's auparse (Debian 12) never reads an AU file's data size: it
// plays from the data offset to the end of the file, and reports that length.
// It skips the header within the first buffer it is given only (4096 bytes
// from filesrc): past that, as at an offset of 0xFFFFFFF0, it plays the whole
// file, header included, as samples, every buffer stamped at 0, and reports
// no length. test_gstreamer_faults fails once auparse skips such an offset.

// An AU header's fields (big-endian words after the magic; the data size is never read).
struct AuFields {
    quint32 dataOffset = 0;
    quint32 encoding = 0;
    quint32 rate = 0;
    quint32 channels = 0;
};
// Nothing when the file does not start with an AU header.
std::optional<AuFields> readAuFields(const TrackBytes& file);

// The length of what auparse plays of an AU file of `fileBytes`; GST_CLOCK_TIME_NONE
// when its header is not one auparse plays, or its encoding has no fixed sample size.
GstClockTime auDuration(const AuFields& header, qsizetype fileBytes);
GstClockTime auDuration(const TrackBytes& file);
