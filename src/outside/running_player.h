#pragma once

#include "outside/startup_notice.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>

#include <functional>

// One player per desktop session. The first start owns the program's id on the
// session bus and answers org.freedesktop.Application there; a later start
// hands its files over (or asks for the window) and ends. Without a bus each
// start is a player of its own.
class RunningPlayer : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    struct Window {
        // With what the start that asked for it was started with.
        std::function<void(const StartupNotice&)> raise;
        // Absolute names, the system's bytes kept.
        std::function<void(const QStringList&)> open;
    };

    explicit RunningPlayer(Window window);

    // False when another player owns the id, or there is no bus.
    bool publish(const QDBusConnection& bus);
    // Lets the id go, so that the next start is a player of its own at once.
    void withdraw(const QDBusConnection& bus);

    // Called by the adaptor, with the call in hand.
    void activate(const StartupNotice& notice);
    void open(const QStringList& uris, const StartupNotice& notice);

private:
    Window window_;
};

// Lets a name owned on the bus go, waiting a second at most for the bus: it
// is done on the way out, which must stay quick.
void releaseBusName(const QDBusConnection& bus, const QString& name);

// Hands the names to the player that runs on the bus; with none, asks it to
// show its window, with this start's notice. False when no player took them.
bool handToRunningPlayer(const QDBusConnection& bus, const QStringList& absoluteNames,
                         const StartupNotice& notice);
