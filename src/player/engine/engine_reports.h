#pragma once

#include "player/media_player.h"

#include <gst/gst.h>

// What the engine's thread tells the player. Every report names the file it
// belongs to (the serial of its open), so the player drops one for a file
// that is no longer current. Called on the engine's thread or the pool's.
class EngineReports {
public:
    struct Opened {
        quint64 serial = 0;
        // Empty when the file opened; else why not, for the user.
        QString refusal;
        GstClockTime duration = 0;
        bool lengthCounting = false;
        MediaPlayer::Tags tags;
    };

    // The next track took over from `previousSerial` in the same stream, its
    // first sample after the last one of that track.
    struct Joined {
        quint64 previousSerial = 0;
        quint64 serial = 0;
        QByteArray localPath;
        GstClockTime duration = 0;
        bool lengthCounting = false;
        MediaPlayer::Tags tags;
    };

    virtual ~EngineReports() = default;
    virtual void opened(const Opened& answer) = 0;
    virtual void lengthCounted(quint64 serial, GstClockTime duration) = 0;
    virtual void joined(const Joined& join) = 0;
    // `epoch` is that of the last stop or seek the engine had taken when the end came.
    virtual void endOfStream(quint64 serial, quint64 epoch) = 0;
    // The file failed while open and has been closed.
    virtual void failed(quint64 serial, const QString& text) = 0;
    // The sound output was lost, or none could be opened: the file has been closed.
    virtual void noSoundOutput(quint64 serial, const QString& reason) = 0;
    virtual void seeksSettled(quint64 serial, quint64 ticket, bool refused) = 0;
    virtual void levelsHeard(int volume, bool mute, quint64 volumeTicket, quint64 muteTicket) = 0;
    // The pipeline that position queries go to; a new one after an abandoned open.
    virtual void pipelineBuilt(GstElement* playbin) = 0;
};
