#pragma once

#include "player/engine/gst_ptr.h"

#include <gst/gst.h>

#include <QString>

// A picture larger than this is not written out: no cover is that big, and
// the desktop would read it whole.
inline constexpr gsize kLargestCoverBytes = 16 * 1024 * 1024;

// The picture a desktop shows for the track: the front cover where the tags
// name one, else the first image, else the first preview image; only an
// image (not a link to one) of at most kLargestCoverBytes. Null when none.
gst::SamplePtr coverPicture(const GstTagList* tags);

// The name ending for the picture's type (".png", ".jpg"), or empty.
QString pictureSuffix(GstSample* picture);
