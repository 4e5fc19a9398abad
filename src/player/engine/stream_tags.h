#pragma once

#include "player/engine/cover_art_file.h"
#include "player/media_player.h"

#include <gst/gst.h>

// What the tags of playbin's current audio stream say, as far as they have
// reached it: after a preroll, all the tags in front of the first sample (ID3,
// APE, a WAV's INFO list, Vorbis comments, an MP4's ilst). Its cover is
// shown in `cover`, in place of the one before.
MediaPlayer::Tags audioStreamTags(GstElement* playbin, CoverArtFile& cover);
