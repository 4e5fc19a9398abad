/*
 * Makes tones, plays tracks through a real player window into a null sink, and measures the
 * recording. recordTracks() drives the window and hands the recorded bytes to hearTone(), which
 * finds where sound begins and ends, then looks between those points for silence and jumps.
 */
#include "support/heard_join.h"

#include "support/audio_fixtures.h"
#include "support/gst_pipeline_run.h"
#include "support/pulse_null_sink.h"
#include "support/real_player_window.h"

#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace {
// Louder than any noise, quieter than the tone's peak (half of full scale).
constexpr int kSoundThreshold = 2000;
// A sine passes through zero, so short runs below this occur in an unbroken tone too; only a long
// run means a gap.
constexpr int kSilenceThreshold = 200;
constexpr int kEndTimeoutMs = 30000;
}

QString toneWav(AudioFixtures& fixtures, const QString& name, int buffers, int rate, int channels)
{
    const QString path = fixtures.path(name);
    const QString failure = runPipelineToEnd(
        QStringLiteral("audiotestsrc wave=sine freq=441 volume=0.5 samplesperbuffer=%1 num-buffers=%2 ! "
                       "audio/x-raw,format=S16LE,rate=%3,channels=%4 ! wavenc ! filesink location=\"%5\"")
            .arg(kToneSamplesPerBuffer * rate / 44100)
            .arg(buffers)
            .arg(rate)
            .arg(channels)
            .arg(path));
    if (!failure.isEmpty())
        throw std::runtime_error(failure.toStdString());
    return path;
}

int HeardTone::peakAfter(int sample, int window) const
{
    int peak = 0;
    // The window is clipped to the recording: from -10 with a window of 30 it covers samples 0 to
    // 19. Nothing in range gives 0.
    for (int i = std::max(0, sample); i < std::min<int>(sample + window, int(left.size())); ++i)
        peak = std::max(peak, std::abs(left[i]));
    return peak;
}

HeardTone hearTone(const QByteArray& recorded)
{
    HeardTone heard;
    const int frames = int(recorded.size() / 4);
    // A frame is 4 bytes, two 16-bit samples; only the left one is kept.
    for (int frame = 0; frame < frames; ++frame)
        heard.left.push_back(qFromLittleEndian<qint16>(recorded.constData() + 4 * frame));
    const auto loud = [](int sample) { return std::abs(sample) > kSoundThreshold; };
    const auto begin = std::find_if(heard.left.begin(), heard.left.end(), loud);
    // One past the last loud sample. With no loud sample, begin is the end of the list and this
    // its start, so the defaults are returned.
    const auto end = std::find_if(heard.left.rbegin(), heard.left.rend(), loud).base();
    if (begin >= end)
        return heard;
    heard.first = int(begin - heard.left.begin());
    heard.soundSamples = int(end - begin);
    int run = 0;
    for (auto sample = begin; sample != end; ++sample) {
        run = std::abs(*sample) < kSilenceThreshold ? run + 1 : 0;
        heard.longestSilentRun = std::max(heard.longestSilentRun, run);
        const int step = sample == begin ? 0 : std::abs(*sample - *(sample - 1));
        if (step > heard.largestStep) {
            heard.largestStep = step;
            // Counted from the first loud sample, not from the start of the recording.
            heard.largestStepAt = int(sample - begin);
        }
    }
    return heard;
}

std::optional<HeardTone> recordTracks(RealPlayerWindow& window, PulseNullSink& sink, int tracks)
{
    const QMetaObject::Connection lastAfterFirst =
        QObject::connect(&window.player, &MediaPlayer::EndOfStream, &window.form, [&window, tracks] {
            // With 3 tracks this happens at the second end, while the last track is still to come.
            if (window.ends.size() == tracks - 1)
                window.form.OptNON->setChecked(true);
        });
    if (!sink.startRecording().isEmpty())
        return std::nullopt;
    window.form.List1->setCurrentRow(0);
    window.form.CmdPlay_Click();
    const bool ended = QTest::qWaitFor([&] { return window.ends.size() >= tracks; }, kEndTimeoutMs);
    QTest::qWait(300); // lets the recorder catch the tail
    // Recording is stopped and the connection cut on a timeout too, before the missing end is
    // reported.
    const HeardTone heard = hearTone(sink.stopRecording());
    QObject::disconnect(lastAfterFirst);
    if (!ended)
        return std::nullopt;
    return heard;
}
