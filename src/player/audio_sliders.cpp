#include "player/audio_sliders.h"

#include "platform/numeric.h"

namespace {
constexpr int PlayerVolumeAtFullSlider = 2500;
constexpr int SliderStepsPerPercent = 25;
constexpr int CentreHalfWidth = 500;
}

int volumeRed(int v)
{
    return toInt16(v / 10.0);
}

int playerVolumeFor(int v)
{
    return v - PlayerVolumeAtFullSlider;
}

QString volumeCaption(int v)
{
    const std::int16_t steps = toInt16(v);
    return QString::number(steps / SliderStepsPerPercent) + QStringLiteral(" %");
}

std::optional<QString> balanceCaption(int b)
{
    if (b > -CentreHalfWidth && b < CentreHalfWidth)
        return QStringLiteral("Center");
    if (b < -CentreHalfWidth)
        return QStringLiteral("Left");
    if (b > CentreHalfWidth)
        return QStringLiteral("Right");
    return std::nullopt;
}
