#pragma once

#include <QByteArray>

class QWidget;

// The X11 side of raising a shown window for a start that carried a startup
// notification id: the id set on the window (_NET_STARTUP_ID), the window
// asked active with the time the id was made at, so a window manager that
// keeps windows from stealing the focus lets it take the focus, and the
// start's notification ended (its "remove" message), which ends the desktop's
// busy cursor. Does nothing off X11.
void activateForStartup(QWidget& window, const QByteArray& startupId);

// The user's time of the start, from an id ending in "_TIME<number>"; 0 (the
// current time) when it carries none.
quint32 startupTimeOf(const QByteArray& startupId);
