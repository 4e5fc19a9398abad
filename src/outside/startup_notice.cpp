/*
 * Carries the two startup values from the environment into a map for D-Bus and back out of it.
 * Both directions use the same two keys, and an empty value means that none was given.
 */
#include "outside/startup_notice.h"

#include <QString>

namespace {
const QString kStartupIdKey = QStringLiteral("desktop-startup-id");
const QString kActivationTokenKey = QStringLiteral("activation-token");

void addIfGiven(QVariantMap& data, const QString& key, const QByteArray& value)
{
    // An empty value leaves its key out; reading a missing key gives empty again.
    if (!value.isEmpty())
        data.insert(key, QString::fromUtf8(value));
}

// A value of another type than the string it should be is taken as none.
QByteArray stringIn(const QVariantMap& data, const QString& key)
{
    const QVariant value = data.value(key);
    // The type is checked first because toString would also turn a number into text.
    return value.typeId() == QMetaType::QString ? value.toString().toUtf8() : QByteArray();
}
}

StartupNotice startupNoticeOfThisStart()
{
    return {qgetenv("DESKTOP_STARTUP_ID"), qgetenv("XDG_ACTIVATION_TOKEN")};
}

QVariantMap platformDataOf(const StartupNotice& notice)
{
    QVariantMap data;
    addIfGiven(data, kStartupIdKey, notice.startupId);
    addIfGiven(data, kActivationTokenKey, notice.activationToken);
    return data;
}

StartupNotice startupNoticeIn(const QVariantMap& platformData)
{
    return {stringIn(platformData, kStartupIdKey), stringIn(platformData, kActivationTokenKey)};
}
