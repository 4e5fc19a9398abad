#pragma once

#include "controls/property_bag.h"

class QSettings;

// A bag over the caller's settings, in whatever group the caller has opened.
class SettingsPropertyBag : public PropertyBag {
public:
    explicit SettingsPropertyBag(QSettings& settings) : settings_(settings) {}

    QVariant ReadProperty(const QString& key, const QVariant& defaultValue) const override;
    void WriteProperty(const QString& key, const QVariant& value,
                       const QVariant& defaultValue) override;

private:
    QSettings& settings_;
};
