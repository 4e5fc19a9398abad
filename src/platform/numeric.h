#pragma once

#include <cstdint>
#include <stdexcept>

// Conversions from floating point to the window's integer types: round to
// nearest with halves to even (2.5 -> 2, 3.5 -> 4); a value that does not fit
// (or is not a number) throws NumericOverflow.
struct NumericOverflow : std::overflow_error {
    NumericOverflow() : std::overflow_error("Overflow") {}
};

std::int16_t toInt16(double value);
std::int32_t toInt32(double value);
