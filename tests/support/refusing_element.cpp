/*
 * Derives a GStreamer element type from identity whose change_state fails one chosen transition.
 * refuseNext leaves the transition in a variable shared by the type's elements, and the first
 * element asked for it takes it out and fails.
 */
#include "support/refusing_element.h"

#include "player/gst_ptr.h"

#include <optional>
#include <utility>

namespace {
constexpr const char* kTypeName = "TarnwickRefuseOnce";

std::optional<GstStateChange> gRefused;
GstElementClass* gIdentityClass = nullptr;

GstStateChangeReturn refuseOnce(GstElement* element, GstStateChange transition)
{
    if (gRefused == transition) {
        // Cleared before failing, so the same change asked again goes on to identity.
        gRefused.reset();
        GST_ELEMENT_ERROR(element, CORE, STATE_CHANGE, (nullptr), (nullptr));
        return GST_STATE_CHANGE_FAILURE;
    }
    return gIdentityClass->change_state(element, transition);
}

void initRefuseOnceClass(gpointer elementClass, gpointer)
{
    // Kept so that refuseOnce can chain up; the parent's class is ready before class_init runs.
    gIdentityClass = GST_ELEMENT_CLASS(g_type_class_peek_parent(elementClass));
    GST_ELEMENT_CLASS(elementClass)->change_state = refuseOnce;
}
}

void registerRefuseOnce()
{
    // A type name can be registered once per process, so later calls stop here.
    if (g_type_from_name(kTypeName))
        return;
    const gst::Ptr<GstPluginFeature> identity(
        gst_plugin_feature_load(GST_PLUGIN_FEATURE(gst_element_factory_find("identity"))));
    const GType parent = gst_element_factory_get_element_type(GST_ELEMENT_FACTORY(identity.get()));
    GTypeQuery query;
    g_type_query(parent, &query);
    GTypeInfo info{};
    info.class_size = guint16(query.class_size);
    info.class_init = initRefuseOnceClass;
    info.instance_size = guint16(query.instance_size);
    const GType type = g_type_register_static(parent, kTypeName, &info, GTypeFlags(0));
    gst_element_register(nullptr, "refuseonce", GST_RANK_NONE, type);
}

void refuseNext(GstStateChange transition)
{
    gRefused = transition;
}
