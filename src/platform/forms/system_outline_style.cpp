#include "platform/forms/system_outline_style.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>
#include <functional>

namespace {
enum class Inside { Drawn, KeepsItsColour };

QImage drawnOver(const QColor& background, const QRect& rect, qreal ratio,
                 const std::function<void(QPainter&)>& draw)
{
    // Sized in device pixels: a 13 by 13 rect at ratio 2 gives a 26 by 26 image.
    QImage image((QSizeF(rect.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(background);
    QPainter painter(&image);
    // The element draws in widget coordinates, so its rect is moved to the image's origin.
    painter.translate(-rect.topLeft());
    draw(painter);
    return image;
}

// Qt's raster engine shares the drawing of an image of many rows (64 here
// already) among the threads of the global pool, which stay for 30 s and then
// wake to end: an idle window would wake with them. A band of 16 rows is drawn
// on the window's thread alone.
void drawInBands(QPainter& painter, const QPoint& topLeft, const QImage& image)
{
    constexpr int kRows = 16;
    const qreal ratio = image.devicePixelRatio();
    for (int y = 0; y < image.height(); y += kRows)
        painter.drawImage(QPointF(topLeft) + QPointF(0, y / ratio), image,
                          QRectF(0, y, image.width(), std::min(kRows, image.height() - y)));
}

// Paints what draw() paints over rect as it looks on a window of the colour
// `window`: each pixel it covers takes the colour it has there, the others
// keep what lies below. With Inside::KeepsItsColour the pixels of its even
// fill, the colour at its centre, are left as well.
void paintAsOnWindow(QPainter& painter, const QRect& rect, const QColor& window, Inside inside,
                     const std::function<void(QPainter&)>& draw)
{
    if (rect.isEmpty())
        return;
    const qreal ratio = painter.device()->devicePixelRatioF();
    QImage onWindow = drawnOver(window, rect, ratio, draw);
    const QImage alone = drawnOver(Qt::transparent, rect, ratio, draw);
    const QRgb fill = onWindow.pixel(onWindow.width() / 2, onWindow.height() / 2);
    for (int y = 0; y < onWindow.height(); ++y) {
        auto* shown = reinterpret_cast<QRgb*>(onWindow.scanLine(y));
        const auto* covered = reinterpret_cast<const QRgb*>(alone.constScanLine(y));
        for (int x = 0; x < onWindow.width(); ++x)
            if (qAlpha(covered[x]) == 0 || (inside == Inside::KeepsItsColour && shown[x] == fill))
                shown[x] = 0;
    }
    drawInBands(painter, rect.topLeft(), onWindow);
}

template <typename Option>
void drawOnSystemWindow(const QProxyStyle& style, QStyle::PrimitiveElement element, const Option& option,
                        QPainter& painter, const QWidget& widget, Inside inside)
{
    Option systemColoured(option);
    systemColoured.palette = QApplication::palette(&widget);
    // Keeps the control's own state, so a disabled one still takes its colours from the disabled
    // group.
    systemColoured.palette.setCurrentColorGroup(option.palette.currentColorGroup());
    paintAsOnWindow(painter, option.rect, systemColoured.palette.color(QPalette::Window), inside,
                    [&](QPainter& onImage) {
                        // The qualified call bypasses the override below, which would otherwise
                        // send the same element back here without end.
                        style.QProxyStyle::drawPrimitive(element, &systemColoured, &onImage, &widget);
                    });
}
}

void SystemOutlineStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                       QPainter* painter, const QWidget* widget) const
{
    const bool indicator = element == PE_IndicatorRadioButton || element == PE_IndicatorCheckBox;
    // The cast gives null for an option of another type, and the element is then drawn the
    // ordinary way.
    const auto* button = indicator ? qstyleoption_cast<const QStyleOptionButton*>(option) : nullptr;
    const auto* frame = element == PE_FrameGroupBox ? qstyleoption_cast<const QStyleOptionFrame*>(option) : nullptr;
    if (widget && button)
        drawOnSystemWindow(*this, element, *button, *painter, *widget, Inside::Drawn);
    else if (widget && frame)
        drawOnSystemWindow(*this, element, *frame, *painter, *widget, Inside::KeepsItsColour);
    else
        QProxyStyle::drawPrimitive(element, option, painter, widget);
}
