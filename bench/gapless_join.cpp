// The join of two tracks in Resume, heard at a private null sink: a 441 Hz
// tone cut into two 3 s files (WAV, and MP3 by lame with its Info tag), played
// through the window over GStreamer and recorded. Prints, for each format, the
// longest silence inside the sound and the largest step between consecutive
// samples (the tone's own is about 1030).
#include "support/audio_fixtures.h"
#include "support/heard_join.h"
#include "support/pulse_null_sink.h"
#include "support/real_player_window.h"

#include <QApplication>
#include <QRadioButton>

#include <cstdio>

int main(int argc, char* argv[])
{
    gst_init(&argc, &argv);
    QApplication app(argc, argv);
    PulseNullSink sink;
    if (const QString failure = sink.start(); !failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    AudioFixtures fixtures;
    const QString a = toneWav(fixtures, "a.wav", 30);
    const QString b = toneWav(fixtures, "b.wav", 30);
    const QList<QPair<QString, QStringList>> pairs{
        {"WAV", {a, b}},
        {"MP3", {fixtures.lameMp3("a.mp3", a, {"-b", "192"}), fixtures.lameMp3("b.mp3", b, {"-b", "192"})}}};
    std::printf("format\tlongest silence (ms)\tlargest step\tat (s)\ttone heard (s)\n");
    for (const auto& [format, files] : pairs) {
        RealPlayerWindow window(sink.pulsesinkDescription(), files);
        window.form.OptRes->setChecked(true);
        const std::optional<HeardTone> recorded = recordTwoTracks(window, sink);
        if (!recorded) {
            std::fprintf(stderr, "%s: recording failed, or playback did not end\n", qPrintable(format));
            return 1;
        }
        const HeardTone& heard = *recorded;
        std::printf("%s\t%.1f\t%d\t%.3f\t%.3f\n", qPrintable(format),
                    heard.longestSilentRun * 1000.0 / PulseNullSink::kRate, heard.largestStep,
                    double(heard.largestStepAt) / PulseNullSink::kRate, double(heard.soundSamples) / PulseNullSink::kRate);
    }
    return 0;
}
