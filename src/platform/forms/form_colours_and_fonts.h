#pragma once

#include "platform/forms/twips.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <utility>

class QComboBox;
class QGroupBox;

namespace design {
inline const QColor kRed{255, 0, 0};
inline const QColor kGreen{0, 255, 0};
inline const QColor kDarkGrey{64, 64, 64};
inline const QColor kGrey{128, 128, 128};

// A control of the given kind, named and placed in twips within its parent.
template <typename Widget, typename... Args>
Widget* placed(QWidget* parent, const char* name, double left, double top, double width,
               double height, Args&&... args)
{
    auto* widget = new Widget(std::forward<Args>(args)..., parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(twipsRect(left, top, width, height));
    return widget;
}

// Back and text colour in every colour group, so a disabled control keeps them.
void setColours(QWidget& widget, const QColor& back, const QColor& text);
// Back and caption colour of an option button or check box; its circle or
// square keeps the platform's colours.
void setCaptionColours(QWidget& widget, const QColor& back, const QColor& text);
// Back and caption colour of a frame; its border keeps the platform's colours.
void setFrameColours(QGroupBox& frame, const QColor& back, const QColor& text);
// A drop-down list's colours, on the closed box and on its list.
void setDropDownColours(QComboBox& box, const QColor& back, const QColor& text);
// The platform's colours, whatever the parent's are (command buttons, sliders).
void keepSystemColours(QWidget& widget);
// The named face when installed, otherwise the nearest face of the given kind.
QFont font(const QString& family, double pointSize, QFont::StyleHint kind, bool bold = false);
// The Windows default face, "MS Sans Serif" 8.25 pt: every window's default font.
QFont windowFont();
// Makes the default face the application's font, for the windows that take no
// font from a form: menus, message boxes, input boxes and file dialogs.
void useWindowFontEverywhere();
}
