#include "player/random_pick.h"

#include "platform/numeric.h"

#include <cmath>

int randomPick(int count, float r)
{
    const float entries = static_cast<float>(count);
    // The product is exact in double; rounding it to float first could reach count.
    const float picked = static_cast<float>(std::floor(static_cast<double>(entries) * static_cast<double>(r)));
    return toInt16(picked);
}
