/*
 * Converts twips to whole pixels by way of the primary screen's logical DPI, with a separate
 * factor for each axis.
 */
#include "platform/forms/twips.h"

#include "platform/numeric.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
constexpr double kTwipsPerInch = 1440.0;

double logicalDpi(Qt::Orientation orientation)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96.0;
    return orientation == Qt::Horizontal ? screen->logicalDotsPerInchX()
                                         : screen->logicalDotsPerInchY();
}
}

double twipsPerPixelX() { return kTwipsPerInch / logicalDpi(Qt::Horizontal); }
double twipsPerPixelY() { return kTwipsPerInch / logicalDpi(Qt::Vertical); }
// At 96 DPI a pixel is 15 twips, so 100 twips give 6.67 and round to 7; a result outside the int
// range throws NumericOverflow.
int twipsToPixelsX(double twips) { return toInt32(twips / twipsPerPixelX()); }
int twipsToPixelsY(double twips) { return toInt32(twips / twipsPerPixelY()); }

QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(twipsToPixelsX(left), twipsToPixelsY(top),
                 twipsToPixelsX(width), twipsToPixelsY(height));
}
