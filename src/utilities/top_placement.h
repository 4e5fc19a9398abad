#pragma once

#include "platform/window_stacking.h"

// A window's place and size in twips, as the window reports them.
struct WindowTwips {
    double left;
    double top;
    double width;
    double height;
};

// What AlwaysOnTop hands to SetWindowPos: the insert-after choice and the
// window's own rectangle in pixels, each rounded half to even.
WindowPlacement topmostPlacement(bool setOnTop, const WindowTwips& window, double twipsPerPixelX,
                                 double twipsPerPixelY);
