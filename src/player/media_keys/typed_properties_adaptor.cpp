/*
 * Answers Get, GetAll and Set for the adaptors beside it by looking up their properties in Qt's
 * meta-objects as each call comes. Get and Set share find(), which sends the error itself when the
 * look-up fails, so they just return. The empty value returned after an error never reaches the
 * caller: sendErrorReply marks the call as answered separately.
 */
#include "player/media_keys/typed_properties_adaptor.h"

#include <QDBusError>
#include <QMetaClassInfo>

namespace {
QString interfaceOf(const QObject& adaptor)
{
    const QMetaObject& meta = *adaptor.metaObject();
    return QString::fromLatin1(meta.classInfo(meta.indexOfClassInfo("D-Bus Interface")).value());
}

// What the adaptor's own class declares, not what QObject and the adaptor's base have.
QList<QMetaProperty> declaredProperties(const QObject& adaptor)
{
    QList<QMetaProperty> properties;
    const QMetaObject& meta = *adaptor.metaObject();
    // Property indexes run from the base class up, so starting at the base's count skips inherited
    // ones such as objectName.
    for (int index = QDBusAbstractAdaptor::staticMetaObject.propertyCount(); index < meta.propertyCount(); ++index)
        properties.append(meta.property(index));
    return properties;
}
} // namespace

TypedPropertiesAdaptor::TypedPropertiesAdaptor(QObject& host, const QDBusContext& call)
    : QDBusAbstractAdaptor(&host), call_(call)
{
}

QDBusVariant TypedPropertiesAdaptor::Get(const QString& interface, const QString& name)
{
    const std::optional<Found> found = find(interface, name);
    return found ? QDBusVariant(found->property.read(found->adaptor)) : QDBusVariant();
}

QVariantMap TypedPropertiesAdaptor::GetAll(const QString& interface)
{
    const QList<QObject*> adaptors = adaptorsFor(interface);
    if (adaptors.isEmpty()) {
        call_.sendErrorReply(QDBusError::UnknownInterface, QStringLiteral("No interface %1").arg(interface));
        return {};
    }
    QVariantMap all;
    // With an empty interface name, the properties of all the adaptors found go into one map.
    for (QObject* adaptor : adaptors)
        for (const QMetaProperty& property : declaredProperties(*adaptor))
            all.insert(QString::fromLatin1(property.name()), property.read(adaptor));
    return all;
}

void TypedPropertiesAdaptor::Set(const QString& interface, const QString& name, const QDBusVariant& value)
{
    const std::optional<Found> found = find(interface, name);
    if (!found)
        return;
    if (!found->property.isWritable()) {
        call_.sendErrorReply(QDBusError::PropertyReadOnly, QStringLiteral("%1 is read-only").arg(name));
        return;
    }
    // The types must be the same, not merely convertible: for Volume, a double, 1.0 is written but
    // the integer 1 is refused.
    if (value.variant().metaType() != found->property.metaType()) {
        call_.sendErrorReply(QDBusError::InvalidArgs,
                             QStringLiteral("%1 takes a value of type %2")
                                 .arg(name, QString::fromLatin1(found->property.metaType().name())));
        return;
    }
    // Runs the property's setter. The one for Volume only queues its command, so a Get straight
    // after may still give the old level.
    found->property.write(found->adaptor, value.variant());
}

QList<QObject*> TypedPropertiesAdaptor::adaptorsFor(const QString& interface) const
{
    QList<QObject*> adaptors;
    // Leaves itself out, so asking for the properties of org.freedesktop.DBus.Properties ends in
    // UnknownInterface.
    for (QDBusAbstractAdaptor* adaptor : parent()->findChildren<QDBusAbstractAdaptor*>(Qt::FindDirectChildrenOnly))
        if (adaptor != this && (interface.isEmpty() || interfaceOf(*adaptor) == interface))
            adaptors.append(adaptor);
    return adaptors;
}

std::optional<TypedPropertiesAdaptor::Found> TypedPropertiesAdaptor::find(const QString& interface,
                                                                          const QString& name) const
{
    const QList<QObject*> adaptors = adaptorsFor(interface);
    if (adaptors.isEmpty()) {
        call_.sendErrorReply(QDBusError::UnknownInterface, QStringLiteral("No interface %1").arg(interface));
        return std::nullopt;
    }
    // The first match wins, which matters only for an empty interface name, where several adaptors
    // are searched.
    for (QObject* adaptor : adaptors)
        for (const QMetaProperty& property : declaredProperties(*adaptor))
            if (QLatin1String(property.name()) == name)
                return Found{adaptor, property};
    // The interface exists but lacks the name, as when Volume is asked of org.mpris.MediaPlayer2.
    call_.sendErrorReply(QDBusError::UnknownProperty, QStringLiteral("No property %1").arg(name));
    return std::nullopt;
}
