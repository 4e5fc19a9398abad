#pragma once

#include <gst/gst.h>
#include <memory>

// Owning pointers for GStreamer and GLib objects, so every reference taken is
// released exactly once, including on the throwing paths.
namespace gst {

struct ObjectUnref {
    void operator()(gpointer object) const { gst_object_unref(object); }
};
struct MessageUnref {
    void operator()(GstMessage* message) const { gst_message_unref(message); }
};
struct CapsUnref {
    void operator()(GstCaps* caps) const { gst_caps_unref(caps); }
};
struct QueryUnref {
    void operator()(GstQuery* query) const { gst_query_unref(query); }
};
struct SampleUnref {
    void operator()(GstSample* sample) const { gst_sample_unref(sample); }
};
struct TagListUnref {
    void operator()(GstTagList* tags) const { gst_tag_list_unref(tags); }
};
struct IteratorFree {
    void operator()(GstIterator* iterator) const { gst_iterator_free(iterator); }
};
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};

// For GstObject subclasses: GstElement, GstBus, GstPad, ...
template <typename T>
using Ptr = std::unique_ptr<T, ObjectUnref>;
using MessagePtr = std::unique_ptr<GstMessage, MessageUnref>;
using CapsPtr = std::unique_ptr<GstCaps, CapsUnref>;
using QueryPtr = std::unique_ptr<GstQuery, QueryUnref>;
using SamplePtr = std::unique_ptr<GstSample, SampleUnref>;
using TagListPtr = std::unique_ptr<GstTagList, TagListUnref>;
using IteratorPtr = std::unique_ptr<GstIterator, IteratorFree>;
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;
using CharPtr = std::unique_ptr<gchar, GFree>;

// Takes ownership of a floating reference (a newly made element) by sinking it.
template <typename T>
Ptr<T> adoptFloating(T* object)
{
    return Ptr<T>(object ? static_cast<T*>(gst_object_ref_sink(object)) : nullptr);
}

} // namespace gst
