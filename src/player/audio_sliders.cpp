/*
 * Turns raw volume and balance slider values into player levels and label texts.
 */
#include "player/audio_sliders.h"

#include "platform/numeric.h"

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
    // Shifts the range so that its top is 0: 2500 gives 0, 0 gives -2500.
    return v - kVolumeSliderMax;
}

QString volumeCaption(int v)
{
    const std::int16_t steps = toInt16(v);
    // Integer division truncates: 1249 / 25 shows as 49 %.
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
