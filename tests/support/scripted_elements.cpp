/*
 * Registers three subclasses of identity, each replacing one virtual method and handing what it
 * does not intercept to identity's own class. Refusal is driven by an optional transition,
 * stalling by three flags under one mutex. A stall runs from armStall through the next buffer's
 * arrival, which blocks the streaming thread, to releaseStall, after which waitUntilUnstalled
 * tells that the thread has moved on.
 */
#include "support/scripted_elements.h"

#include "player/engine/gst_ptr.h"
#include "support/element_subclass.h"

#include <gst/base/gstbasetransform.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>

namespace {
GstElementClass* gIdentityClass = nullptr;

// identity is a GstBaseTransform; its class is reached without linking the
// base library for the type check.
GstBaseTransformClass* transformClass(gpointer elementClass)
{
    return static_cast<GstBaseTransformClass*>(elementClass);
}

std::optional<GstStateChange> gRefused;

GstStateChangeReturn refuseOnce(GstElement* element, GstStateChange transition)
{
    if (gRefused == transition) {
        // One shot: the change asked for again goes through to identity.
        gRefused.reset();
        GST_ELEMENT_ERROR(element, CORE, STATE_CHANGE, (nullptr), (nullptr));
        return GST_STATE_CHANGE_FAILURE;
    }
    return gIdentityClass->change_state(element, transition);
}

void initRefuseOnceClass(gpointer elementClass, gpointer)
{
    GST_ELEMENT_CLASS(elementClass)->change_state = refuseOnce;
}

gboolean refuseSeeks(GstBaseTransform* element, GstEvent* event)
{
    if (GST_EVENT_TYPE(event) == GST_EVENT_SEEK) {
        // The handler owns the event it is given, so a refused one must be released here.
        gst_event_unref(event);
        return FALSE;
    }
    return transformClass(gIdentityClass)->src_event(element, event);
}

void initNoSeekClass(gpointer elementClass, gpointer)
{
    transformClass(elementClass)->src_event = refuseSeeks;
}

std::mutex gStallMutex;
std::condition_variable gStallChanged;
bool gStallArmed = false;
bool gStallReleased = false;
bool gStalled = false;

GstFlowReturn stallOnce(GstBaseTransform* element, GstBuffer* buffer)
{
    std::unique_lock<std::mutex> lock(gStallMutex);
    // Disarms as it tests, so one buffer is held per arming and later ones pass.
    if (std::exchange(gStallArmed, false)) {
        gStalled = true;
        gStallChanged.notify_all();
        // The flag is looked at before sleeping, so a release made between arming and the buffer's
        // arrival still counts; the wait gives up the mutex meanwhile.
        gStallChanged.wait(lock, [] { return gStallReleased; });
        gStalled = false;
        gStallChanged.notify_all();
    }
    // identity's own work runs without the mutex, so the control functions need not wait for it.
    lock.unlock();
    return transformClass(gIdentityClass)->transform_ip(element, buffer);
}

void initStallOnceClass(gpointer elementClass, gpointer)
{
    transformClass(elementClass)->transform_ip = stallOnce;
}
} // namespace

void registerScriptedElements()
{
    if (gIdentityClass)
        return;
    const gst::Ptr<GstPluginFeature> identity(
        gst_plugin_feature_load(GST_PLUGIN_FEATURE(gst_element_factory_find("identity"))));
    const GType parent = gst_element_factory_get_element_type(GST_ELEMENT_FACTORY(identity.get()));
    // This reference is never dropped, which keeps the class valid for chaining up; the pointer
    // also marks registration as done.
    gIdentityClass = GST_ELEMENT_CLASS(g_type_class_ref(parent));
    registerElementSubclass(parent, "TarnwickRefuseOnce", "refuseonce", GST_RANK_NONE, initRefuseOnceClass);
    registerElementSubclass(parent, "TarnwickNoSeek", "noseek", GST_RANK_NONE, initNoSeekClass);
    registerElementSubclass(parent, "TarnwickStallOnce", "stallonce", GST_RANK_NONE, initStallOnceClass);
}

void refuseNext(GstStateChange transition)
{
    gRefused = transition;
}

bool isRefusalArmed()
{
    return gRefused.has_value();
}

void armStall()
{
    const std::lock_guard<std::mutex> lock(gStallMutex);
    gStallArmed = true;
    // Without this, the release of an earlier stall would let the next one through at once.
    gStallReleased = false;
}

void releaseStall()
{
    const std::lock_guard<std::mutex> lock(gStallMutex);
    gStallReleased = true;
    gStallChanged.notify_all();
}

bool isStalled()
{
    const std::lock_guard<std::mutex> lock(gStallMutex);
    return gStalled;
}

bool waitUntilUnstalled(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(gStallMutex);
    // True at once when no buffer is held, even if a stall is armed and still waiting for its
    // buffer.
    return gStallChanged.wait_for(lock, timeout, [] { return !gStalled; });
}
