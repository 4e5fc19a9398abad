#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>

class MediaKeys;
class MprisPlayerAdaptor;

// Publishes the media keys on a bus as org.mpris.MediaPlayer2.tarnwick, and
// tells the bus when what it shows changes. Without a bus it does nothing.
// Qt keeps the call an adaptor answers in the adaptor's parent, this service
// (a protected base, since moc casts to no private one).
class MprisService : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    MprisService(MediaKeys& keys, const QDBusConnection& bus);

    // The name owned on the bus; empty when none could be.
    QString serviceName() const { return serviceName_; }

private:
    bool ownName();
    void tellChanged(const QStringList& properties);
    void tellWaiting();

    QDBusConnection bus_;
    MprisPlayerAdaptor* player_ = nullptr;
    QString serviceName_;
    QStringList waitingToTell_;
    bool tellScheduled_ = false;
};
