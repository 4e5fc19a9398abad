/*
 * Cuts the recording into back-to-back windows, sums the squares of each channel per window, and
 * keeps the highest level found for each side, so left and right may come from different windows.
 */
#include "support/audio_levels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

double toDb(double sumOfSquares, int frames)
{
    // A steady sample of 16384 gives an rms of 0.5, about -6 dB.
    const double rms = std::sqrt(sumOfSquares / frames) / 32768.0;
    return rms > 0 ? std::max(20 * std::log10(rms), ChannelLevels::kSilentDb) : ChannelLevels::kSilentDb;
}

} // namespace

ChannelLevels loudestLevels(const QByteArray& s16StereoFrames, int windowFrames)
{
    const int frames = int(s16StereoFrames.size() / (2 * sizeof(std::int16_t)));
    ChannelLevels loudest;
    // Frames after the last full window are ignored, so a recording shorter than one window reads
    // as silence. windowFrames must be above 0 for the loop to advance.
    for (int start = 0; start + windowFrames <= frames; start += windowFrames) {
        double left = 0;
        double right = 0;
        for (int frame = start; frame < start + windowFrames; ++frame) {
            std::int16_t sample[2];
            std::memcpy(sample, s16StereoFrames.constData() + frame * sizeof sample, sizeof sample);
            left += double(sample[0]) * sample[0];
            right += double(sample[1]) * sample[1];
        }
        loudest.left = std::max(loudest.left, toDb(left, windowFrames));
        loudest.right = std::max(loudest.right, toDb(right, windowFrames));
    }
    return loudest;
}
