/*
 * Converts each coordinate and length by itself to the nearest pixel: at 96 dpi, 120 twips give 8.
 */
#include "controls/surface_twips.h"

#include <QPaintDevice>
#include <QtMath>

static int toPixels(int twips, int dpi)
{
    return qRound(twips * dpi / 1440.0);
}

QSize twipsSizeToPixels(const QSize& twips, const QPaintDevice& device)
{
    return {toPixels(twips.width(), device.logicalDpiX()),
            toPixels(twips.height(), device.logicalDpiY())};
}

// Position and size are rounded apart, so the right edge can differ by a pixel from x + width
// rounded once.
QRect twipsRectToPixels(const QRect& twips, const QPaintDevice& device)
{
    return {QPoint(toPixels(twips.x(), device.logicalDpiX()),
                   toPixels(twips.y(), device.logicalDpiY())),
            twipsSizeToPixels(twips.size(), device)};
}
