#pragma once

#include <QByteArray>

// Loudness of recorded S16LE stereo audio, per channel: the RMS of the
// loudest window in dB relative to full scale. Silence reads as kSilentDb.
struct ChannelLevels {
    static constexpr double kSilentDb = -200;
    double left = kSilentDb;
    double right = kSilentDb;
};

ChannelLevels loudestLevels(const QByteArray& s16StereoFrames, int windowFrames);
