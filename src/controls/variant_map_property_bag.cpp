#include "controls/variant_map_property_bag.h"

QVariant VariantMapPropertyBag::ReadProperty(const QString& key,
                                             const QVariant& defaultValue) const
{
    return m_values.value(key, defaultValue);
}

void VariantMapPropertyBag::WriteProperty(const QString& key, const QVariant& value,
                                          const QVariant& defaultValue)
{
    if (value == defaultValue)
        m_values.remove(key);
    else
        m_values.insert(key, value);
}
