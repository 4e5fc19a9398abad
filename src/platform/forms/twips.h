#pragma once

#include <QRect>

// The design measures geometry in twips (1/1440 inch); the screen's logical
// DPI gives the twips per pixel (15 at 96 DPI).
double twipsPerPixelX();
double twipsPerPixelY();
int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
QRect twipsRect(double left, double top, double width, double height);
