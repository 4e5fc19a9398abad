/*
 * Stores only values that differ from their default, so a missing key reads back as the default
 * its reader passes.
 */
#include "controls/variant_map_property_bag.h"

QVariant VariantMapPropertyBag::ReadProperty(const QString& key,
                                             const QVariant& defaultValue) const
{
    return values_.value(key, defaultValue);
}

void VariantMapPropertyBag::WriteProperty(const QString& key, const QVariant& value,
                                          const QVariant& defaultValue)
{
    // Removing also drops an older non-default value.
    if (value == defaultValue)
        values_.remove(key);
    else
        values_.insert(key, value);
}
