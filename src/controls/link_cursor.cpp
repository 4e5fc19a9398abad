#include "controls/link_cursor.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

namespace {
QPolygon handOutline()
{
    // Clockwise from the foot of the index finger, in pixel coordinates.
    return QPolygon({
        {11, 17}, {11, 7}, {12, 6}, {13, 5}, {14, 6}, {15, 7},      // index finger
        {15, 13}, {16, 12}, {18, 12}, {19, 13},                     // middle finger
        {19, 14}, {20, 13}, {22, 13}, {23, 14},                     // ring finger
        {23, 15}, {24, 14}, {26, 14}, {27, 15},                     // little finger
        {27, 23}, {25, 27}, {25, 30}, {13, 30}, {13, 27},           // palm and wrist
        {6, 20}, {6, 18}, {7, 17}, {9, 17}, {11, 19},               // thumb
    });
}

QImage handImage()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPolygon(handOutline());
    // Creases between the folded fingers.
    painter.drawLine(15, 13, 15, 17);
    painter.drawLine(19, 14, 19, 17);
    painter.drawLine(23, 15, 23, 18);
    return image;
}
}

QPixmap linkCursorPixmap()
{
    return QPixmap::fromImage(handImage());
}

QCursor linkCursor()
{
    return QCursor(linkCursorPixmap(), kLinkCursorHotSpot.x(), kLinkCursorHotSpot.y());
}
