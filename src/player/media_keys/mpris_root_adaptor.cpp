#include "player/media_keys/mpris_root_adaptor.h"

#include "player/media_keys/media_keys.h"
#include "platform/files/supported_types.h"

#include <QDBusMessage>

namespace {
constexpr int kRoundTripTimeoutMs = 1000;
}

MprisRootAdaptor::MprisRootAdaptor(QObject& host, MediaKeys& keys, const QDBusConnection& bus)
    : QDBusAbstractAdaptor(&host), keys_(keys), bus_(bus)
{
}

QString MprisRootAdaptor::identity() const
{
    return QStringLiteral("Tarnwick Audio Player");
}

QString MprisRootAdaptor::desktopEntry() const
{
    return QStringLiteral("example.brindlecode.Tarnwick");
}

QStringList MprisRootAdaptor::supportedUriSchemes() const
{
    return {QStringLiteral("file")};
}

// As the desktop entry names them, aliases included.
QStringList MprisRootAdaptor::supportedMimeTypes() const
{
    return declaredMimeTypes();
}

// Answered first, as every command; raising also works over a modal window.
void MprisRootAdaptor::Raise()
{
    QMetaObject::invokeMethod(this, [this] { keys_.raise(); }, Qt::QueuedConnection);
}

// The program ends at once, so the answer goes first: queued after it, and a
// round trip to the bus makes sure the bus has it.
void MprisRootAdaptor::Quit()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            bus_.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                     QStringLiteral("/org/freedesktop/DBus"),
                                                     QStringLiteral("org.freedesktop.DBus"),
                                                     QStringLiteral("GetId")),
                      QDBus::Block, kRoundTripTimeoutMs);
            keys_.quit();
        },
        Qt::QueuedConnection);
}
