#pragma once

#include <QProxyStyle>

// Draws option circles, check squares and frame borders as the platform draws
// them on a window of its own colour, whatever colours the control has. The
// style shades these outlines from what lies below them (Fusion blends its
// antialiased edges and its translucent frame into it), so on a red surface
// they would turn red: here each pixel an outline covers is drawn as it is on
// a plain window, while a frame's inside keeps the control's colour.
class SystemOutlineStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};
