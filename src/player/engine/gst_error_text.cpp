/*
 * Turns a GStreamer error or warning message into text for the user. The error's domain picks one
 * of two sets of codes, and the code picks the sentence. A domain or code without a sentence gives
 * an empty string, on which gstErrorText falls back to GStreamer's own message.
 */
#include "player/engine/gst_error_text.h"

#include "player/engine/gst_ptr.h"
#include "player/engine/track/track_file.h"

namespace {
QString streamErrorText(int code)
{
    switch (code) {
    case GST_STREAM_ERROR_TYPE_NOT_FOUND:
        return QStringLiteral("The player cannot tell what it holds: it is empty, cut short, or not an MP3, WAV, AU, "
                              "FLAC, Ogg or MP4 sound file.");
    case GST_STREAM_ERROR_CODEC_NOT_FOUND:
        return QStringLiteral("The player has no decoder for the sound in it: GStreamer's plugins for it "
                              "are not installed.");
    case GST_STREAM_ERROR_WRONG_TYPE:
    case GST_STREAM_ERROR_DECODE:
    case GST_STREAM_ERROR_DEMUX:
    case GST_STREAM_ERROR_FORMAT:
        return QStringLiteral("Its sound data is damaged, or in a form the player cannot read.");
    default:
        return {};
    }
}

QString resourceErrorText(int code)
{
    switch (code) {
    case GST_RESOURCE_ERROR_NOT_FOUND:
        return missingFileText();
    case GST_RESOURCE_ERROR_OPEN_READ:
    case GST_RESOURCE_ERROR_READ:
    case GST_RESOURCE_ERROR_SEEK:
        return QStringLiteral("The file could not be read from its disk.");
    default:
        return {};
    }
}

QString plainText(const GError& error)
{
    // Code numbers repeat between domains, so the domain has to be matched before the code means
    // anything.
    if (error.domain == GST_STREAM_ERROR)
        return streamErrorText(error.code);
    if (error.domain == GST_RESOURCE_ERROR)
        return resourceErrorText(error.code);
    return {};
}
}

QString gstErrorText(GstMessage* errorMessage)
{
    GError* rawError = nullptr;
    gchar* rawDebug = nullptr;
    // Each parse function takes only its own type of message, and whatever is not a warning is
    // parsed as an error.
    if (GST_MESSAGE_TYPE(errorMessage) == GST_MESSAGE_WARNING)
        gst_message_parse_warning(errorMessage, &rawError, &rawDebug);
    else
        gst_message_parse_error(errorMessage, &rawError, &rawDebug);
    // Both results belong to the caller; the debug text is held only so that it is freed on each
    // return.
    const gst::ErrorPtr error(rawError);
    const gst::CharPtr debug(rawDebug);
    if (!error)
        return {};
    const QString plain = plainText(*error);
    // GST_STREAM_ERROR_DECODE gives the sentence about damage, while GST_STREAM_ERROR_FAILED has
    // none and shows its own message.
    return plain.isEmpty() ? QString::fromUtf8(error->message) : plain;
}
