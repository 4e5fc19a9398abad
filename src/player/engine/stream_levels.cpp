/*
 * Holds the wanted volume, mute and balance and writes them to playbin and the panorama element.
 * The setters store each value, so setPipeline and putOnNewStream can write them again to a new
 * pipeline or stream. Reading back starts only after putOnNewStream, so the level a stream starts
 * with is not taken for a change made in the mixer.
 */
#include "player/engine/stream_levels.h"

#include "player/engine/audio_gain.h"
#include "player/engine/balance_passthrough.h"

void StreamLevels::setPipeline(GstElement* playbin, GstElement* panorama)
{
    playbin_ = playbin;
    panorama_ = panorama;
    streamHasLevels_ = false;
    setVolume(volume_, volumeTicket_);
    setMute(mute_, muteTicket_);
    setBalance(balance_);
}

void StreamLevels::setVolume(int hundredthsOfDb, quint64 ticket)
{
    volume_ = hundredthsOfDb;
    volumeTicket_ = ticket;
    g_object_set(playbin_, "volume", linearGain(hundredthsOfDb), nullptr);
}

void StreamLevels::setMute(bool on, quint64 ticket)
{
    mute_ = on;
    muteTicket_ = ticket;
    g_object_set(playbin_, "mute", gboolean(on), nullptr);
}

void StreamLevels::setPanorama(GstElement* panorama)
{
    panorama_ = panorama;
    setBalance(balance_);
}

void StreamLevels::setBalance(int hundredthsOfDb)
{
    balance_ = hundredthsOfDb;
    // With no element yet, the value waits in balance_ until setPanorama or setPipeline brings
    // one.
    if (!panorama_)
        return;
    g_object_set(panorama_, "panorama", panoramaFor(hundredthsOfDb), nullptr);
    updateBalancePassthrough(panorama_);
}

void StreamLevels::putOnNewStream()
{
    setVolume(volume_, volumeTicket_);
    setMute(mute_, muteTicket_);
    streamHasLevels_ = true;
}

// Reading the stream's level asks the sound server: only ever on the engine's thread.
std::optional<StreamLevels::Heard> StreamLevels::readChangeFromOutside()
{
    if (!streamHasLevels_)
        return std::nullopt;
    gdouble gain = 0;
    gboolean muted = FALSE;
    g_object_get(playbin_, "volume", &gain, "mute", &muted, nullptr);
    const int heard = heardVolume(volume_, gain);
    if (heard == volume_ && bool(muted) == mute_)
        return std::nullopt;
    // The next read compares with these new values. The tickets stay as they were, naming the last
    // settings made through the setters.
    volume_ = heard;
    mute_ = muted;
    return Heard{volume_, mute_, volumeTicket_, muteTicket_};
}
