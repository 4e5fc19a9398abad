/*
 * Takes the readable text out of a GStreamer error or warning message.
 */
#include "player/engine/gst_error_text.h"

#include "player/engine/gst_ptr.h"

QString gstErrorText(GstMessage* errorMessage)
{
    GError* rawError = nullptr;
    gchar* rawDebug = nullptr;
    // Each parse function accepts only its own message type.
    if (GST_MESSAGE_TYPE(errorMessage) == GST_MESSAGE_WARNING)
        gst_message_parse_warning(errorMessage, &rawError, &rawDebug);
    else
        gst_message_parse_error(errorMessage, &rawError, &rawDebug);
    // The caller owns both parsed results, so they are held here until the text is copied.
    const gst::ErrorPtr error(rawError);
    const gst::CharPtr debug(rawDebug);
    return error ? QString::fromUtf8(error->message) : QString();
}
