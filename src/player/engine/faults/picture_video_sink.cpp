/*
 * Gives playbin a fakesink for video, which discards whatever picture reaches it.
 */
#include "player/engine/faults/picture_video_sink.h"

void keepPicturesFromVideoSinks(GstElement* playbin)
{
    g_object_set(playbin, "video-sink", gst_element_factory_make("fakesink", nullptr), nullptr);
}
