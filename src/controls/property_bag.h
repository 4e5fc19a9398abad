#pragma once

#include <QString>
#include <QVariant>

// The host's store for a control's persisted properties.
class PropertyBag {
public:
    virtual ~PropertyBag() = default;
    // The stored value, or defaultValue when the key is absent.
    virtual QVariant ReadProperty(const QString& key, const QVariant& defaultValue) const = 0;
    // A value equal to its default is left out, so the store keeps only changes.
    virtual void WriteProperty(const QString& key, const QVariant& value,
                               const QVariant& defaultValue) = 0;
};
