#pragma once

#include <QByteArray>
#include <QRect>

class QWidget;

// SetWindowPos for a top-level window, with the values of Windows'
// HWND_TOPMOST (held above all other windows) and HWND_NOTOPMOST (released).
enum class InsertAfter : int { kTopmost = -1, kNotTopmost = -2 };

struct WindowPlacement {
    InsertAfter insertAfter;
    QRect frame; // pixels, title bar and border included
};

// Shows the window, restored if minimised, above the others and active: what
// the desktop or a second start asks for.
void bringToFront(QWidget& window);
// The same for a start the desktop gave a startup notification id (X11) or an
// activation token (Wayland), either possibly empty: with them a window manager
// that keeps windows from stealing the focus lets this one take it.
void bringToFrontForStart(QWidget& window, const QByteArray& startupId, const QByteArray& activationToken);

// Sets the window system's keep-above state in place (same native window),
// puts the frame where asked and activates the window.
void setWindowPlacement(QWidget& window, const WindowPlacement& placement);
