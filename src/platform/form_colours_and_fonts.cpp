/*
 * Colours widgets through their palettes and builds fonts from Windows face names.
 * setButtonColours builds on setColours and adds the button roles, and font registers the face
 * substitutions before it creates a face.
 */
#include "platform/form_colours_and_fonts.h"

#include <QPalette>
#include <QWidget>

namespace design {

void setColours(QWidget& widget, const QColor& back, const QColor& text)
{
    QPalette palette = widget.palette();
    // A disabled or inactive widget reads its own colour group, so a group left out would keep its
    // old colours.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, back);
        palette.setColor(group, QPalette::Base, back);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
    }
    widget.setPalette(palette);
    // A plain child widget does not fill its background by default, so the Window colour would not
    // show.
    widget.setAutoFillBackground(true);
}

void setButtonColours(QWidget& widget, const QColor& back, const QColor& text)
{
    setColours(widget, back, text);
    // Fetched after setColours, so writing it back keeps the roles set there.
    QPalette palette = widget.palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Button, back);
        palette.setColor(group, QPalette::ButtonText, text);
    }
    widget.setPalette(palette);
}

namespace {
// The design's Windows faces, mapped once to the closest faces Debian ships:
// Liberation keeps their metrics close, DejaVu is the fallback.
void substituteWindowsFaces()
{
    // The initialiser of a local static runs once, on the first call; later calls skip it.
    static const bool done = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(QStringLiteral("MS Serif"),
                                   {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
        QFont::insertSubstitutions(QStringLiteral("OCR A Extended"),
                                   {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
        return true;
    }();
    (void)done;
}
}

QFont font(const QString& family, double pointSize, QFont::StyleHint kind, bool bold)
{
    substituteWindowsFaces();
    QFont face(family);
    face.setStyleHint(kind);
    face.setPointSizeF(pointSize);
    face.setBold(bold);
    return face;
}

}
