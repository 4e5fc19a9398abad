#include "platform/numeric.h"

#include <cmath>
#include <limits>

double roundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction < 0.5)
        return floor;
    if (fraction > 0.5)
        return floor + 1.0;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

namespace {
template <typename Int>
Int roundInto(double value)
{
    const double rounded = roundHalfEven(value);
    if (!(rounded >= std::numeric_limits<Int>::min() && rounded <= std::numeric_limits<Int>::max()))
        throw NumericOverflow();
    return static_cast<Int>(rounded);
}
}

std::int16_t toInt16(double value) { return roundInto<std::int16_t>(value); }
std::int32_t toInt32(double value) { return roundInto<std::int32_t>(value); }
