#pragma once

#include <QCursor>
#include <QPixmap>
#include <QPoint>

// Where the raised index finger ends; the cursor's hot spot.
inline constexpr QPoint kLinkCursorHotSpot{13, 5};

// A 32 x 32 pointing hand, drawn here so no picture file has to ship.
QPixmap linkCursorPixmap();
QCursor linkCursor();
