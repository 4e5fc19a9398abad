#pragma once

#include <gst/gst.h>

#include <QtGlobal>
#include <optional>

// The player's volume, mute and balance as the engine's thread puts them on
// the pipeline. Each new output stream starts at the sound server's level
// (its default, or what it remembers of the last one) and playsink takes that
// level over as the pipeline's: the player's levels go onto each stream while
// it is paused, before it is heard. What the desktop's mixer sets on the
// stream later is heard here and becomes the player's.
class StreamLevels {
public:
    struct Heard {
        int volume = 0;
        bool mute = false;
        // The last of the window's settings that the stream had taken.
        quint64 volumeTicket = 0;
        quint64 muteTicket = 0;
    };

    // The balance element comes with the output, before the first file.
    void setPipeline(GstElement* playbin, GstElement* panorama);
    void setPanorama(GstElement* panorama);
    void setVolume(int hundredthsOfDb, quint64 ticket);
    void setMute(bool on, quint64 ticket);
    void setBalance(int hundredthsOfDb);
    void putOnNewStream();
    void streamGone() { streamHasLevels_ = false; }
    // What the stream plays at, when the mixer changed it from what it was given.
    std::optional<Heard> readChangeFromOutside();

private:
    GstElement* playbin_ = nullptr;
    GstElement* panorama_ = nullptr;
    int volume_ = 0;
    int balance_ = 0;
    bool mute_ = false;
    quint64 volumeTicket_ = 0;
    quint64 muteTicket_ = 0;
    bool streamHasLevels_ = false;
};
