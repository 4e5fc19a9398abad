/*
 * Derives a GStreamer element type from an existing one at run time and registers it under a
 * factory name.
 */
#include "support/element_subclass.h"

void registerElementSubclass(GType parent, const char* typeName, const char* factoryName, guint rank,
                             GClassInitFunc classInit, GInstanceInitFunc instanceInit)
{
    GTypeQuery query;
    g_type_query(parent, &query);
    GTypeInfo info{};
    // The subclass adds no fields, so the parent's sizes serve, without needing its C structures.
    info.class_size = guint16(query.class_size);
    info.class_init = classInit;
    info.instance_size = guint16(query.instance_size);
    info.instance_init = instanceInit;
    const GType type = g_type_register_static(parent, typeName, &info, GTypeFlags(0));
    gst_element_register(nullptr, factoryName, rank, type);
}
