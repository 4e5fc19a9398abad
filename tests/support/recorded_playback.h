#pragma once

#include "support/audio_levels.h"

#include <QString>

#include <functional>

class MediaPlayer;
class PulseNullSink;

// Records the null sink's monitor while act runs (it returns once what is to
// be heard has played); the loudest levels heard. Throws std::runtime_error
// when recording does not work.
ChannelLevels recordWhile(PulseNullSink& sink, const std::function<void()>& act);
// Plays the file to its end through a player that sends to the null sink,
// recording the sink's monitor meanwhile; the loudest levels heard. Throws
// std::runtime_error when recording or playback does not work.
ChannelLevels recordPlayback(MediaPlayer& player, PulseNullSink& sink, const QString& file);
// The same for the file the player has open.
ChannelLevels recordOpenPlayback(MediaPlayer& player, PulseNullSink& sink);
