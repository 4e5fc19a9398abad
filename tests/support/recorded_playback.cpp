#include "support/recorded_playback.h"

#include "player/media_player.h"
#include "support/pulse_null_sink.h"

#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

namespace {
constexpr int EndTimeoutMs = 20000;
constexpr int LevelWindowFrames = PulseNullSink::kRate / 20;
}

ChannelLevels recordPlayback(MediaPlayer& player, PulseNullSink& sink, const QString& file)
{
    player.setFileName(file);
    return recordOpenPlayback(player, sink);
}

ChannelLevels recordOpenPlayback(MediaPlayer& player, PulseNullSink& sink)
{
    QSignalSpy ends(&player, &MediaPlayer::EndOfStream);
    const QString failure = sink.startRecording();
    if (!failure.isEmpty())
        throw std::runtime_error(failure.toStdString());
    player.play();
    const bool ended = ends.wait(EndTimeoutMs);
    QTest::qWait(200); // lets the recorder catch the tail
    const QByteArray recording = sink.stopRecording();
    if (!ended)
        throw std::runtime_error("playback did not end");
    return loudestLevels(recording, LevelWindowFrames);
}
