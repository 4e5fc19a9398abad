#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace design {
inline const QColor Red{255, 0, 0};
inline const QColor Green{0, 255, 0};
inline const QColor DarkGrey{64, 64, 64};
inline const QColor Grey{128, 128, 128};

// Back and text colour in every colour group, so a disabled control keeps them.
void setColours(QWidget& widget, const QColor& back, const QColor& text);
// The same for buttons that draw on the Button role (option buttons, check boxes).
void setButtonColours(QWidget& widget, const QColor& back, const QColor& text);
// The named face when installed, otherwise the nearest face of the given kind.
QFont font(const QString& family, double pointSize, QFont::StyleHint kind, bool bold = false);
}
