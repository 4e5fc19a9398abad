#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

class AudioFixtures;
class PulseNullSink;
struct RealPlayerWindow;

// A 441 Hz tone at 44.1 kHz has a period of exactly 100 samples: files a whole
// number of periods long, each starting at phase 0, play on as one tone, so
// anything at their join that is not the tone is what the player added.
inline constexpr int kToneSamplesPerBuffer = 4410;
// One channel's largest step between samples of the tone at half scale: 2 pi A / 100.
inline constexpr int kToneStep = 1030;

// A WAV of the tone, `buffers` tenths of a second long; throws std::runtime_error.
QString toneWav(AudioFixtures& fixtures, const QString& name, int buffers, int rate = 44100, int channels = 2);

// What a recording (S16LE stereo) holds of the left channel from the first
// sound to the last.
struct HeardTone {
    std::vector<int> left;
    int first = 0;            // the first sound's sample
    int soundSamples = 0;
    int longestSilentRun = 0; // in samples, inside the sound
    int largestStep = 0;      // between consecutive samples
    int largestStepAt = 0;    // its sample, from the first sound

    // The loudest sample in `window` samples from `sample`.
    int peakAfter(int sample, int window) const;
};
HeardTone hearTone(const QByteArray& recorded);

// Plays the window's list from its first entry, in the mode it is set to, to
// the end of its `tracks`th track (the mode turns None at the end before it),
// while recording the sink; nothing when recording fails or playback does not end.
std::optional<HeardTone> recordTracks(RealPlayerWindow& window, PulseNullSink& sink, int tracks);
inline std::optional<HeardTone> recordTwoTracks(RealPlayerWindow& window, PulseNullSink& sink)
{
    return recordTracks(window, sink, 2);
}
