#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QDBusVariant>
#include <QMetaProperty>
#include <QVariantMap>

#include <optional>

// org.freedesktop.DBus.Properties for the other adaptors of its host, served
// in place of Qt's own: Qt converts any number or boolean set to a property's
// type and answers any other type with an internal error, where D-Bus expects
// InvalidArgs. Qt keeps the call being answered on the host, which hands over
// its context for the answer.
class TypedPropertiesAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.DBus.Properties")
    // Qt describes this interface already.
    Q_CLASSINFO("D-Bus Introspection", "")
public:
    TypedPropertiesAdaptor(QObject& host, const QDBusContext& call);

public slots:
    QDBusVariant Get(const QString& interface, const QString& name);
    QVariantMap GetAll(const QString& interface);
    void Set(const QString& interface, const QString& name, const QDBusVariant& value);

private:
    struct Found {
        QObject* adaptor = nullptr;
        QMetaProperty property;
    };

    // An empty interface name stands for every interface.
    QList<QObject*> adaptorsFor(const QString& interface) const;
    // Empty, with the error sent, when there is no such property.
    std::optional<Found> find(const QString& interface, const QString& name) const;

    const QDBusContext& call_;
};
