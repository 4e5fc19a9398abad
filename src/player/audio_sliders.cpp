/*
 * Converts between slider positions and the player's volume and words the sliders' captions, by
 * plain arithmetic without any state.
 */
#include "player/audio_sliders.h"

#include "platform/numeric.h"

#include <algorithm>

namespace {
constexpr int kSliderStepsPerPercent = 25;
constexpr int kCentreHalfWidth = 500;
}

int volumeRed(int v)
{
    return toInt16(v / 10.0);
}

int playerVolumeFor(int v)
{
    // Shifts 0..2500 to -2500..0, so the top of the slider is 0 dB.
    return v - kVolumeSliderMax;
}

// Clamped before the shift, so that no level can overflow it.
int volumeSliderValueFor(int hundredthsOfDb)
{
    // A volume of -10000 is first clamped to -2500 and so gives 0.
    return std::clamp(hundredthsOfDb, playerVolumeFor(kVolumeSliderMin), playerVolumeFor(kVolumeSliderMax))
        + kVolumeSliderMax;
}

QString volumeCaption(int v)
{
    const std::int16_t steps = toInt16(v);
    // Whole-number division drops the rest: 2499 shows 99 %, 2500 shows 100 %.
    return QString::number(steps / kSliderStepsPerPercent) + QStringLiteral(" %");
}

std::optional<QString> balanceCaption(int b)
{
    if (b > -kCentreHalfWidth && b < kCentreHalfWidth)
        return QStringLiteral("Center");
    if (b < -kCentreHalfWidth)
        return QStringLiteral("Left");
    if (b > kCentreHalfWidth)
        return QStringLiteral("Right");
    return std::nullopt;
}
