/*
 * Picks one picture out of a track's tags and names the file ending for its type. Full images are
 * searched before preview images, and within each tag the candidates are filtered by type and size
 * before a front cover is preferred over the first one left.
 */
#include "player/engine/cover_picture.h"

#include <utility>

namespace {

// GstTagImageType's front cover, read as the plain enum it is stored as
// (without linking gstreamer-tag for one constant).
constexpr int kFrontCover = 1;

// The structure belongs to the sample's caps and is valid only as long as they are; null when the
// sample has no caps or empty ones.
const GstStructure* typeOf(GstSample* sample)
{
    GstCaps* caps = gst_sample_get_caps(sample);
    return caps && !gst_caps_is_empty(caps) ? gst_caps_get_structure(caps, 0) : nullptr;
}

// Not a link to one ("text/uri-list", as ID3 allows).
bool isImage(GstSample* sample)
{
    const GstStructure* type = typeOf(sample);
    return type && g_str_has_prefix(gst_structure_get_name(type), "image/");
}

bool fits(GstSample* sample)
{
    GstBuffer* bytes = gst_sample_get_buffer(sample);
    return bytes && gst_buffer_get_size(bytes) > 0 && gst_buffer_get_size(bytes) <= kLargestCoverBytes;
}

bool isFrontCover(GstSample* sample)
{
    const GstStructure* info = gst_sample_get_info(sample);
    const GValue* type = info ? gst_structure_get_value(info, "image-type") : nullptr;
    // The type is checked first because g_value_get_enum() may only be used on a value that holds
    // an enum.
    return type && G_VALUE_HOLDS_ENUM(type) && g_value_get_enum(type) == kFrontCover;
}

// The front cover among the pictures of one tag, else its first picture.
gst::SamplePtr pictureOf(const GstTagList* tags, const char* tag)
{
    gst::SamplePtr first;
    const guint count = gst_tag_list_get_tag_size(tags, tag);
    for (guint index = 0; index < count; ++index) {
        GstSample* raw = nullptr;
        if (!gst_tag_list_get_sample_index(tags, tag, index, &raw))
            continue;
        // The call gave a reference of our own; held here, it is released also for the pictures
        // skipped below.
        gst::SamplePtr sample(raw);
        if (!isImage(sample.get()) || !fits(sample.get()))
            continue;
        if (isFrontCover(sample.get()))
            return sample;
        // The search goes on, as a front cover may still follow: with a back cover at index 0 and
        // a front cover at 1, index 1 is returned.
        if (!first)
            first = std::move(sample);
    }
    return first;
}

} // namespace

gst::SamplePtr coverPicture(const GstTagList* tags)
{
    if (!tags)
        return nullptr;
    gst::SamplePtr picture = pictureOf(tags, GST_TAG_IMAGE);
    return picture ? std::move(picture) : pictureOf(tags, GST_TAG_PREVIEW_IMAGE);
}

QString pictureSuffix(GstSample* picture)
{
    static const std::pair<const char*, const char*> kSuffixes[] = {
        {"image/png", ".png"}, {"image/jpeg", ".jpg"}, {"image/gif", ".gif"}, {"image/bmp", ".bmp"},
        {"image/webp", ".webp"}};
    const GstStructure* type = typeOf(picture);
    for (const auto& [name, suffix] : kSuffixes)
        if (type && gst_structure_has_name(type, name))
            return QString::fromLatin1(suffix);
    // An image type outside the table, such as image/tiff, still passes isImage() and ends up here
    // without an ending.
    return {};
}
