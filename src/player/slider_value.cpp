/*
 * Clamps before converting, so toInt32 sees only positions strictly between the two ends.
 */
#include "player/slider_value.h"

#include "platform/numeric.h"

#include <cmath>

int sliderValueFor(double position, int minimum, int maximum)
{
    // NaN fails every comparison, so it needs its own test.
    if (std::isnan(position) || position <= minimum)
        return minimum;
    if (position >= maximum)
        return maximum;
    return toInt32(position);
}
