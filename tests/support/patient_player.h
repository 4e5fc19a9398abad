#pragma once

#include "player/engine/gst_media_player.h"

// The real player, whose setFileName waits for the open's answer however
// busy the machine is: for tests of what a file opens as, not of when.
class PatientPlayer : public GstMediaPlayer {
public:
    explicit PatientPlayer(const QString& sinkDescription = QStringLiteral("autoaudiosink"))
        : GstMediaPlayer(sinkDescription)
    {
        setOpenAnswerWait(std::chrono::seconds(20));
    }
};
