/*
 * Reads the tag list of playbin's current audio stream into the player's tag fields, and passes
 * its cover on to be shown.
 */
#include "player/engine/stream_tags.h"

#include "player/engine/cover_picture.h"
#include "player/engine/gst_ptr.h"

#include <algorithm>

namespace {

QString firstString(const GstTagList* tags, const char* tag)
{
    // Peeking lends a string that the list still owns; fromUtf8 copies it, so the result outlives
    // the list.
    const gchar* value = nullptr;
    return gst_tag_list_peek_string_index(tags, tag, 0, &value) ? QString::fromUtf8(value) : QString();
}

// A tag may hold several values: a song by more than one artist.
QStringList allStrings(const GstTagList* tags, const char* tag)
{
    QStringList values;
    const guint count = gst_tag_list_get_tag_size(tags, tag);
    for (guint index = 0; index < count; ++index) {
        const gchar* value = nullptr;
        // Empty values are left out, so the list may be shorter than the tag's count.
        if (gst_tag_list_peek_string_index(tags, tag, index, &value) && *value)
            values.append(QString::fromUtf8(value));
    }
    return values;
}

int trackNumber(const GstTagList* tags)
{
    guint number = 0;
    // 0 stands for no number, and also for one above G_MAXINT, which would not fit an int.
    return gst_tag_list_get_uint(tags, GST_TAG_TRACK_NUMBER, &number) && number <= G_MAXINT ? int(number) : 0;
}

} // namespace

MediaPlayer::Tags audioStreamTags(GstElement* playbin, CoverArtFile& cover)
{
    gint stream = 0;
    g_object_get(playbin, "current-audio", &stream, nullptr);
    GstTagList* raw = nullptr;
    // current-audio can be -1, which max turns into the first stream. The list returned is the
    // caller's to release, or null.
    g_signal_emit_by_name(playbin, "get-audio-tags", std::max(stream, 0), &raw);
    const gst::TagListPtr tags(raw);
    // Done before the null check, so the cover is also updated for a stream without tags.
    const QString coverUrl = cover.show(coverPicture(tags.get()).get());
    if (!tags)
        return {};
    return {firstString(tags.get(), GST_TAG_TITLE), allStrings(tags.get(), GST_TAG_ARTIST),
            firstString(tags.get(), GST_TAG_ALBUM), trackNumber(tags.get()), coverUrl};
}
