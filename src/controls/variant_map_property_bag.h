#pragma once

#include "controls/property_bag.h"

#include <QVariantMap>

// A bag over a map that the caller owns, for hosts that keep state in memory.
class VariantMapPropertyBag : public PropertyBag {
public:
    explicit VariantMapPropertyBag(QVariantMap& values) : values_(values) {}

    QVariant ReadProperty(const QString& key, const QVariant& defaultValue) const override;
    void WriteProperty(const QString& key, const QVariant& value,
                       const QVariant& defaultValue) override;

private:
    QVariantMap& values_;
};
