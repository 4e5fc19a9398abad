/*
 * Holds both ends of the talk between two starts of the program. A later start packs its names as
 * URIs and its startup notice as platform data, then waits for an answer. The running player's
 * adaptor unpacks the call and passes it to activate or open, which queue the work on the window
 * and return. The same bus name, path and interface constants serve both ends, so they must change
 * together.
 */
#include "outside/running_player.h"

#include "platform/files/file_uri.h"
#include "outside/application_adaptor.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QMetaObject>
#include <QVariantMap>

namespace {
const QString kServiceName = QStringLiteral("example.brindlecode.Tarnwick");
const QString kObjectPath = QStringLiteral("/example/brindlecode/Tarnwick");
const QString kInterface = QStringLiteral("org.freedesktop.Application");
// The running player answers before it reads anything: a longer wait means it
// is gone or stuck, and this start becomes a player of its own.
constexpr int kAnswerTimeoutMs = 5000;

QDBusMessage callOnRunning(const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kServiceName, kObjectPath, kInterface, method);
    call.setArguments(arguments);
    // Keeps the bus from launching the program to answer: with no player running, the call has to
    // fail so that this start goes on by itself.
    call.setAutoStartService(false);
    return call;
}
}

RunningPlayer::RunningPlayer(Window window) : window_(std::move(window))
{
    // The adaptor makes this object its parent, so Qt deletes it along with this one.
    new ApplicationAdaptor(*this);
}

bool RunningPlayer::publish(const QDBusConnection& bus)
{
    if (!bus.isConnected())
        return false;
    QDBusConnection connection(bus);
    // The object comes first, so whoever finds the name on the bus also finds something there to
    // answer.
    return connection.registerObject(kObjectPath, this) && connection.registerService(kServiceName);
}

void RunningPlayer::withdraw(const QDBusConnection& bus)
{
    QDBusConnection(bus).unregisterObject(kObjectPath);
    releaseBusName(bus, kServiceName);
}

// The call is answered first: the window may then read slow disks or tell
// what it could not add, while the caller has ended.
void RunningPlayer::activate(const StartupNotice& notice)
{
    QMetaObject::invokeMethod(this, [this, notice] { window_.raise(notice); }, Qt::QueuedConnection);
}

// Anything but local files changes nothing and is told to the caller.
void RunningPlayer::open(const QStringList& uris, const StartupNotice& notice)
{
    QStringList names;
    for (const QString& uri : uris) {
        const UriName name = nameOfUri(uri);
        // The first URI that is not a local file ends the call before anything is queued, so good
        // ones ahead of it are not opened either. The error reply relies on the D-Bus context,
        // which exists just while the call is being handled.
        if (name.kind != UriName::Kind::LocalFile) {
            sendErrorReply(name.kind == UriName::Kind::Malformed ? QDBusError::InvalidArgs : QDBusError::NotSupported,
                           QStringLiteral("Only local files can be opened: %1").arg(uri));
            return;
        }
        names.append(name.name);
    }
    // The names and the notice are captured by value because the queued work runs after this
    // call's arguments have gone.
    QMetaObject::invokeMethod(
        this,
        [this, names, notice] {
            window_.raise(notice);
            window_.open(names);
        },
        Qt::QueuedConnection);
}

void releaseBusName(const QDBusConnection& bus, const QString& name)
{
    if (!bus.isConnected() || name.isEmpty())
        return;
    // ReleaseName is sent to the bus itself as an ordinary call, which lets the wait have its own
    // limit. The reply is not looked at.
    QDBusMessage release = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReleaseName"));
    release.setArguments({name});
    constexpr int kReleaseTimeoutMs = 1000;
    QDBusConnection(bus).call(release, QDBus::Block, kReleaseTimeoutMs);
}

bool handToRunningPlayer(const QDBusConnection& bus, const QStringList& absoluteNames,
                         const StartupNotice& notice)
{
    if (!bus.isConnected())
        return false;
    QStringList uris;
    for (const QString& name : absoluteNames)
        uris.append(fileUriOf(name));
    const QVariantMap platformData = platformDataOf(notice);
    const QDBusMessage call = uris.isEmpty() ? callOnRunning(QStringLiteral("Activate"), {platformData})
                                             : callOnRunning(QStringLiteral("Open"), {uris, platformData});
    QDBusConnection connection(bus);
    // An error reply counts as not taken, be it for a name without owner, a refused URI or a wait
    // beyond the timeout.
    return connection.call(call, QDBus::Block, kAnswerTimeoutMs).type() == QDBusMessage::ReplyMessage;
}
