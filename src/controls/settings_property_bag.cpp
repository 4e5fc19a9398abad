#include "controls/settings_property_bag.h"

#include <QSettings>

QVariant SettingsPropertyBag::ReadProperty(const QString& key,
                                           const QVariant& defaultValue) const
{
    return m_settings.value(key, defaultValue);
}

void SettingsPropertyBag::WriteProperty(const QString& key, const QVariant& value,
                                        const QVariant& defaultValue)
{
    if (value == defaultValue)
        m_settings.remove(key);
    else
        m_settings.setValue(key, value);
}
