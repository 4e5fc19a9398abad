#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

class MediaKeys;
class MprisPlayerAdaptor;

// Publishes the media keys on a bus as org.mpris.MediaPlayer2.tarnwick, and
// tells the bus when what it shows changes. Without a bus it does nothing.
class MprisService : public QObject {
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
