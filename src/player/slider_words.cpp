/*
 * Turns slider numbers into phrases: the public functions settle the side, sign or lower limit,
 * and the helpers above them format the size with its unit.
 */
#include "player/slider_words.h"

#include "player/audio_sliders.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace {
constexpr double kHundredthsPerDb = 100.0;
constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
const QChar kMinus(0x2212);

// Hundredths of a decibel as a reader says them: "12.5", "6", "0.04".
QString decibels(int hundredthsOfDb)
{
    // The sign is dropped here, so each caller has to say the direction itself: -1250 gives "12.5
    // dB".
    return QString::number(std::abs(hundredthsOfDb) / kHundredthsPerDb) + QStringLiteral(" dB");
}

QString counted(int count, const QString& unit)
{
    return QString::number(count) + QLatin1Char(' ') + unit + (count == 1 ? QString() : QStringLiteral("s"));
}

// Hours and minutes as far as there are any; the seconds always, with their
// unit or, after minutes, without: "4 minutes 12".
QString duration(int seconds, bool secondsNamed)
{
    QStringList parts;
    const int hours = seconds / kSecondsPerHour;
    const int minutes = seconds % kSecondsPerHour / kSecondsPerMinute;
    const int rest = seconds % kSecondsPerMinute;
    if (hours > 0)
        parts << counted(hours, QStringLiteral("hour"));
    // Zero minutes are still said after an hour, so a bare number at the end is always seconds:
    // 3605 gives "1 hour 0 minutes 5".
    if (hours > 0 || minutes > 0)
        parts << counted(minutes, QStringLiteral("minute"));
    // Under a minute the unit stays even when secondsNamed is false, and zero gives "0 seconds"
    // instead of an empty text.
    if (parts.isEmpty() || secondsNamed)
        parts << counted(rest, QStringLiteral("second"));
    else if (rest > 0)
        parts << QString::number(rest);
    return parts.join(QLatin1Char(' '));
}
} // namespace

QString volumeWords(int v)
{
    const int level = playerVolumeFor(v);
    return QString::number(v * 100 / kVolumeSliderMax) + QStringLiteral(" percent, ")
        + (level < 0 ? QString(kMinus) : QString()) + decibels(level);
}

QString balanceWords(int b)
{
    if (b == 0)
        return QStringLiteral("center");
    return (b < 0 ? QStringLiteral("left ") : QStringLiteral("right ")) + decibels(b);
}

QString positionWords(int seconds, int lengthSeconds)
{
    // Negative input counts as zero; the divisions in duration would carry its sign into the
    // words.
    return duration(std::max(seconds, 0), true) + QStringLiteral(" of ") + duration(std::max(lengthSeconds, 0), false);
}
