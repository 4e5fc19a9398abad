/*
 * Answers the bus about the player as a whole: fixed facts come back as constant properties, while
 * the two slots only queue their work and return. The caller thus has its reply before the event
 * loop raises the window or ends the program through MediaKeys.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QStringList>

class MediaKeys;

// org.mpris.MediaPlayer2: who the player is; raising and quitting it.
class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    MprisRootAdaptor(QObject& host, MediaKeys& keys, const QDBusConnection& bus);

    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const;
    QString desktopEntry() const;
    // Local files of the types the player opens (supported_types.h).
    QStringList supportedUriSchemes() const;
    QStringList supportedMimeTypes() const;

public slots:
    void Raise();
    void Quit();

private:
    // Held by reference and used from the queued calls, so it must outlive this adaptor.
    MediaKeys& keys_;
    QDBusConnection bus_;
};
