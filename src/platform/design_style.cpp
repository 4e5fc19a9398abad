/*
 * Gives widgets fixed colours through their palette, and builds fonts with a fallback kind.
 */
#include "platform/design_style.h"

#include <QPalette>
#include <QWidget>

namespace design {

void setColours(QWidget& widget, const QColor& back, const QColor& text)
{
    // Starting from the widget's own palette keeps the roles not set here.
    QPalette palette = widget.palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Widgets differ in the role they paint their background with, so all three get the same
        // colour.
        palette.setColor(group, QPalette::Window, back);
        palette.setColor(group, QPalette::Base, back);
        palette.setColor(group, QPalette::Button, back);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::ButtonText, text);
    }
    widget.setPalette(palette);
    // Without this a plain child widget lets its parent show through.
    widget.setAutoFillBackground(true);
}

QFont font(const QString& family, double pointSize, QFont::StyleHint kind, bool bold)
{
    QFont face(family);
    face.setStyleHint(kind);
    face.setPointSizeF(pointSize);
    face.setBold(bold);
    return face;
}

}
