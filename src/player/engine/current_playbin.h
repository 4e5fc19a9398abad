#pragma once

#include "player/engine/gst_ptr.h"

#include <mutex>

// The pipeline that position queries go to, read on the window's thread: the
// engine puts a new one in place after abandoning a stuck one.
class CurrentPlaybin {
public:
    void set(GstElement* playbin)
    {
        const std::lock_guard lock(mutex_);
        playbin_.reset(GST_ELEMENT(gst_object_ref(playbin)));
    }

    gst::Ptr<GstElement> get() const
    {
        const std::lock_guard lock(mutex_);
        return gst::Ptr<GstElement>(playbin_ ? GST_ELEMENT(gst_object_ref(playbin_.get())) : nullptr);
    }

private:
    mutable std::mutex mutex_;
    gst::Ptr<GstElement> playbin_;
};
