#include "platform/numeric.h"

#include <cmath>
#include <limits>

namespace {
// std::nearbyint in the default rounding mode (to nearest) sends halves to even.
template <typename Int>
Int roundInto(double value)
{
    const double rounded = std::nearbyint(value);
    if (!(rounded >= std::numeric_limits<Int>::min() && rounded <= std::numeric_limits<Int>::max()))
        throw NumericOverflow();
    return static_cast<Int>(rounded);
}
}

std::int16_t toInt16(double value) { return roundInto<std::int16_t>(value); }
std::int32_t toInt32(double value) { return roundInto<std::int32_t>(value); }
