#pragma once

#include <QByteArray>
#include <QObject>
#include <gst/gst.h>

#include <functional>
#include <memory>

// Counts an MP3's exact length (mp3Duration) on a thread of its own, so a
// large file or a cold disk never holds the GUI thread. The thread touches
// nothing but its own state: the result is handed to `counted` on the
// receiver's thread, unless this object has gone by then. Going, it cancels
// the count between two chunks and never waits for the thread (a read on a
// dead mount may not return).
class Mp3DurationCount {
public:
    Mp3DurationCount(const QByteArray& localPath, QObject* receiver, std::function<void(GstClockTime)> counted);
    ~Mp3DurationCount();
    Mp3DurationCount(const Mp3DurationCount&) = delete;
    Mp3DurationCount& operator=(const Mp3DurationCount&) = delete;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};
