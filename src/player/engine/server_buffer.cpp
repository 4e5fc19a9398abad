#include "player/engine/server_buffer.h"

#include "player/engine/pipeline.h"

namespace {
// Microseconds, as audiobasesink takes it; its default is 200 ms.
constexpr gint64 kServerBufferUs = 300000;
}

void lengthenServerBuffer(GstElement* element)
{
    if (isMadeBy(GST_OBJECT(element), "pulsesink"))
        g_object_set(element, "buffer-time", kServerBufferUs, nullptr);
}
