#pragma once

#include <QRect>

class QWidget;

// SetWindowPos for a top-level window: HWND_TOPMOST holds it above all other
// windows, HWND_NOTOPMOST releases it.
inline constexpr int HWND_TOPMOST = -1;
inline constexpr int HWND_NOTOPMOST = -2;

struct WindowPlacement {
    int insertAfter;
    QRect frame; // pixels, title bar and border included
};

// Sets the window system's keep-above state in place (same native window),
// puts the frame where asked and activates the window.
void setWindowPlacement(QWidget& window, const WindowPlacement& placement);
