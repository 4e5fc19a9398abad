/*
 * Puts three adaptors on one object, registers that object and a name on the bus, and turns the
 * signals of MediaKeys into PropertiesChanged. A signal only adds property names to a waiting
 * list; one queued call then reads their values from the player adaptor and sends them together.
 * The values are therefore those at sending, not those at the signal.
 */
#include "player/media_keys/mpris_service.h"

#include "player/media_keys/media_keys.h"
#include "player/media_keys/mpris_player_adaptor.h"
#include "player/media_keys/mpris_root_adaptor.h"
#include "player/media_keys/typed_properties_adaptor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QVariantMap>

#include <utility>

namespace {
const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kServiceName = QStringLiteral("org.mpris.MediaPlayer2.tarnwick");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// These names are looked up as properties of MprisPlayerAdaptor, so they must match its Q_PROPERTY
// names exactly. Position is in none of the lists: its jumps are told by Seeked.
const QStringList kStateProperties{QStringLiteral("PlaybackStatus"), QStringLiteral("CanPause"),
                                    QStringLiteral("CanSeek")};
const QStringList kTrackProperties{QStringLiteral("Metadata"), QStringLiteral("CanGoNext"),
                                   QStringLiteral("CanGoPrevious"), QStringLiteral("CanPlay")};
const QStringList kVolumeProperties{QStringLiteral("Volume")};
} // namespace

MprisService::MprisService(MediaKeys& keys, const QDBusConnection& bus) : bus_(bus)
{
    // The adaptors are deleted with this object, their parent; TypedPropertiesAdaptor finds the
    // other two among its children.
    new MprisRootAdaptor(*this, keys, bus_);
    player_ = new MprisPlayerAdaptor(*this, *this, keys);
    new TypedPropertiesAdaptor(*this, *this);
    // The object comes before the name, so a client that sees the name appear finds the object
    // there. If a step fails, nothing is connected and no change is ever told.
    if (!bus_.isConnected() || !bus_.registerObject(kObjectPath, this) || !ownName())
        return;
    connect(&keys, &MediaKeys::stateChanged, this, [this] { tellChanged(kStateProperties); });
    connect(&keys, &MediaKeys::trackChanged, this, [this] { tellChanged(kTrackProperties); });
    connect(&keys, &MediaKeys::volumeChanged, this, [this] { tellChanged(kVolumeProperties); });
}

// A second player running takes a name of its own, as MPRIS provides.
bool MprisService::ownName()
{
    const QString instance =
        kServiceName + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid());
    // With process id 4321 the second try is org.mpris.MediaPlayer2.tarnwick.instance4321.
    for (const QString& name : {kServiceName, instance}) {
        if (bus_.registerService(name)) {
            serviceName_ = name;
            return true;
        }
    }
    return false;
}

// What changes within one turn of the event loop is told once: opening a file
// closes the one before it, and a command can change the state twice.
void MprisService::tellChanged(const QStringList& properties)
{
    for (const QString& name : properties)
        if (!waitingToTell_.contains(name))
            waitingToTell_.append(name);
    // Only the first change queues the call; later ones find the flag set and just add their
    // names.
    if (!std::exchange(tellScheduled_, true))
        QMetaObject::invokeMethod(this, &MprisService::tellWaiting, Qt::QueuedConnection);
}

void MprisService::tellWaiting()
{
    // Cleared before the values are read, so that a change told from here on queues a call of its
    // own.
    tellScheduled_ = false;
    QVariantMap changed;
    for (const QString& name : std::exchange(waitingToTell_, {}))
        changed.insert(name, player_->property(qPrintable(name)));
    QDBusMessage signal = QDBusMessage::createSignal(
        kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    // The last list, of properties changed without a value, stays empty: each one is sent with its
    // value.
    signal << kPlayerInterface << changed << QStringList();
    bus_.send(signal);
}
