#pragma once

#include "platform/table_registry.h"
#include "player/engine/gst_media_player.h"
#include "player/form1.h"
#include "support/recording_platform.h"

#include <QSignalSpy>
#include <QStringList>

// The main window over the real GStreamer player, playing into sinkDescription,
// its list holding entries; ends counts the player's end-of-stream notices.
struct RealPlayerWindow {
    GstMediaPlayer player;
    RecordingPlatform platform;
    TableRegistry registry;
    Form1 form{player, platform, registry};
    QSignalSpy ends{&player, &MediaPlayer::EndOfStream};

    RealPlayerWindow(const QString& sinkDescription, const QStringList& entries);
};
