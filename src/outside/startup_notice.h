#pragma once

#include <QByteArray>
#include <QVariantMap>

// What lets a started program's window take the focus from a window manager
// that keeps new windows from stealing it: the startup notification id (X11)
// and the activation token (Wayland) the desktop started it with. A second
// start hands them to the running window, which is the one to be raised.
struct StartupNotice {
    QByteArray startupId;       // DESKTOP_STARTUP_ID
    QByteArray activationToken; // XDG_ACTIVATION_TOKEN
};

// Read before QApplication: Qt's platform takes them out of the environment.
StartupNotice startupNoticeOfThisStart();

// As org.freedesktop.Application's platform_data carries them, and back.
QVariantMap platformDataOf(const StartupNotice& notice);
StartupNotice startupNoticeIn(const QVariantMap& platformData);
