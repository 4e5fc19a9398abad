/*
 * Passes a control's properties to and from QSettings under their own keys, without a prefix.
 */
#include "controls/settings_property_bag.h"

#include <QSettings>

QVariant SettingsPropertyBag::ReadProperty(const QString& key,
                                           const QVariant& defaultValue) const
{
    return settings_.value(key, defaultValue);
}

void SettingsPropertyBag::WriteProperty(const QString& key, const QVariant& value,
                                        const QVariant& defaultValue)
{
    // Removing also drops a value stored earlier, which would otherwise hide the default.
    if (value == defaultValue)
        settings_.remove(key);
    else
        settings_.setValue(key, value);
}
