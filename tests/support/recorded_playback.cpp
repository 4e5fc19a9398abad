/*
 * Wraps an action in a recording of the null sink and reduces what was heard to its loudest
 * levels. Both playback helpers end in recordWhile().
 */
#include "support/recorded_playback.h"

#include "player/media_player.h"
#include "support/pulse_null_sink.h"

#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

namespace {
constexpr int EndTimeoutMs = 20000;
// 44100 / 20 = 2205 frames, a window of 50 ms.
constexpr int LevelWindowFrames = PulseNullSink::kRate / 20;
}

ChannelLevels recordWhile(PulseNullSink& sink, const std::function<void()>& act)
{
    const QString failure = sink.startRecording();
    if (!failure.isEmpty())
        throw std::runtime_error(failure.toStdString());
    try {
        act();
    } catch (...) {
        // Drains what was recorded so far, then passes the action's own exception on.
        sink.stopRecording();
        throw;
    }
    QTest::qWait(200); // lets the recorder catch the tail
    return loudestLevels(sink.stopRecording(), LevelWindowFrames);
}

ChannelLevels recordPlayback(MediaPlayer& player, PulseNullSink& sink, const QString& file)
{
    player.setFileName(file);
    return recordOpenPlayback(player, sink);
}

ChannelLevels recordOpenPlayback(MediaPlayer& player, PulseNullSink& sink)
{
    return recordWhile(sink, [&] {
        QSignalSpy ends(&player, &MediaPlayer::EndOfStream);
        player.play();
        // The wait runs the event loop, through which the player's notice can arrive.
        if (!ends.wait(EndTimeoutMs))
            throw std::runtime_error("playback did not end");
    });
}
