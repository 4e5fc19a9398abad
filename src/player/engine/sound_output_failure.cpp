/*
 * Tells a sink's resource error from other messages, and words what the user reads when the output
 * is lost or cannot be opened.
 */
#include "player/engine/sound_output_failure.h"

#include "player/engine/gst_ptr.h"

namespace {
const QString kWhatToDo = QStringLiteral("Check that sound works on this computer, then press Play.");
}

bool isSoundOutputError(GstMessage* error)
{
    GstObject* source = GST_MESSAGE_SRC(error);
    // A source such as filesrc also posts resource errors; the sink flag keeps those from passing
    // as a lost output. The element check comes first, as it also turns away a null source.
    if (GST_MESSAGE_TYPE(error) != GST_MESSAGE_ERROR || !GST_IS_ELEMENT(source)
        || !GST_OBJECT_FLAG_IS_SET(source, GST_ELEMENT_FLAG_SINK))
        return false;
    GError* rawError = nullptr;
    gst_message_parse_error(error, &rawError, nullptr);
    // Parsing hands over a copy of the error, which this pointer frees.
    const gst::ErrorPtr parsed(rawError);
    return parsed && parsed->domain == GST_RESOURCE_ERROR;
}

QString soundOutputLostText(const QString& shownName)
{
    return QStringLiteral("Playing %1 stopped: the sound output was lost (the sound server ended, or the "
                          "device went away).\n")
               .arg(shownName)
        + kWhatToDo;
}

QString noSoundOutputText(const QString& shownName)
{
    return QStringLiteral("%1 cannot be heard: no sound output could be opened (no sound server answers, "
                          "and no sound device is free).\n")
               .arg(shownName)
        + kWhatToDo;
}
