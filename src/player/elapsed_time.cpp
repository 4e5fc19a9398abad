/*
 * Turns a playback position into whole seconds, clamping where the conversion overflows, and
 * seconds into text.
 */
#include "player/elapsed_time.h"

#include "platform/numeric.h"

#include <limits>

std::int16_t shownSeconds(double position)
{
    try {
        return toInt16(position);
    } catch (const NumericOverflow&) {
        if (position > 0)
            return std::numeric_limits<std::int16_t>::max();
        if (position < 0)
            return std::numeric_limits<std::int16_t>::min();
        // NaN fails both comparisons above and ends here.
        return 0;
    }
}

QString elapsedTimeText(std::int16_t seconds)
{
    const int minutes = seconds / 60;
    int rest = seconds % 60;
    if (rest == -1)
        rest = 0;
    // The seconds are not padded: 65 gives "1:5".
    return QStringLiteral("%1:%2").arg(minutes).arg(rest);
}
