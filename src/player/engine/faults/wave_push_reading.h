#pragma once

#include <QByteArray>
#include <gst/gst.h>

#include <map>
#include <memory>
#include <mutex>

// Which local files (locale bytes) wavparse is to ask upstream to push,
// rather than be pulled from: decided for each file, from its header read as
// it was inspected, before playbin is given it. The workarounds that need
// pushing say which files. Read on the streaming threads.
class WavePushReading {
public:
    void decide(const QByteArray& localPath, bool pushed);
    bool isPushed(const QByteArray& localPath) const;

private:
    mutable std::mutex mutex_;
    std::map<QByteArray, bool> pushed_;
};

// Makes this wavparse ask upstream to push when its file is one `reading` pushes.
void pushWaveFilesThat(GstElement* wavparse, std::shared_ptr<const WavePushReading> reading);
