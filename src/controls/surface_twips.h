#pragma once

#include <QRect>
#include <QSize>

class QPaintDevice;

// Design geometry is in twips (1/1440 inch); pixels follow the device's
// logical DPI, horizontally and vertically apart.
QSize twipsSizeToPixels(const QSize& twips, const QPaintDevice& device);
QRect twipsRectToPixels(const QRect& twips, const QPaintDevice& device);
