/*
 * Converts a window's rectangle from twips to pixels and pairs it with the stacking choice. At 15
 * twips per pixel, a left of 1500 becomes x = 100.
 */
#include "utilities/top_placement.h"

#include "platform/numeric.h"

WindowPlacement topmostPlacement(bool setOnTop, const WindowTwips& window, double twipsPerPixelX,
                                 double twipsPerPixelY)
{
    const InsertAfter insertAfter = setOnTop ? InsertAfter::kTopmost : InsertAfter::kNotTopmost;
    const int x = toInt32(window.left / twipsPerPixelX);
    const int y = toInt32(window.top / twipsPerPixelY);
    const int cx = toInt32(window.width / twipsPerPixelX);
    const int cy = toInt32(window.height / twipsPerPixelY);
    return {insertAfter, QRect(x, y, cx, cy)};
}
