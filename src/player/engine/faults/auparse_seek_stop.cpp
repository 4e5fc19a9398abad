/*
 * Sends one flushing, accurate seek at normal speed.
 */
#include "player/engine/faults/auparse_seek_stop.h"

bool seekWithExplicitStop(GstElement* pipeline, GstClockTime position, GstClockTime stop)
{
    // GST_CLOCK_TIME_NONE is no real time, so an open end goes out as type NONE with -1, not as a
    // position.
    const bool open = !GST_CLOCK_TIME_IS_VALID(stop);
    return gst_element_seek(pipeline, 1.0, GST_FORMAT_TIME,
                            GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), GST_SEEK_TYPE_SET,
                            gint64(position), open ? GST_SEEK_TYPE_NONE : GST_SEEK_TYPE_SET,
                            open ? gint64(-1) : gint64(stop));
}
