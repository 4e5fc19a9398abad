#pragma once

#include <QVariant>
#include <stdexcept>

struct BooleanConversionError : std::runtime_error {
    BooleanConversionError() : std::runtime_error("Type mismatch") {}
};

// A stored value as a Boolean: Booleans as they are, numbers true when
// non-zero, and texts "True"/"False" (any case) or numerals. Anything else
// throws BooleanConversionError.
bool toBoolean(const QVariant& value);
