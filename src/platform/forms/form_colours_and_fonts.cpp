#include "platform/forms/form_colours_and_fonts.h"

#include "platform/forms/system_outline_style.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPalette>
#include <QWidget>

namespace design {

namespace {
constexpr QPalette::ColorGroup kGroups[]{QPalette::Active, QPalette::Inactive, QPalette::Disabled};

void setRoles(QPalette& palette, QPalette::ColorRole backRole, const QColor& back,
              QPalette::ColorRole textRole, const QColor& text)
{
    for (auto group : kGroups) {
        palette.setColor(group, backRole, back);
        palette.setColor(group, textRole, text);
    }
}

// The application's palette for this kind of widget with every role marked as
// set, so nothing of a coloured parent reaches the widget.
QPalette systemPalette(const QWidget& widget)
{
    const QPalette system = QApplication::palette(&widget);
    QPalette palette;
    for (auto group : kGroups)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colorRole = static_cast<QPalette::ColorRole>(role);
            palette.setBrush(group, colorRole, system.brush(group, colorRole));
        }
    return palette;
}

// Outlines the platform's way, whatever the control's colours (see SystemOutlineStyle).
void drawOutlinesInSystemColours(QWidget& widget)
{
    auto* style = new SystemOutlineStyle;
    style->setParent(&widget);
    widget.setStyle(style);
}
}

void setColours(QWidget& widget, const QColor& back, const QColor& text)
{
    QPalette palette = widget.palette();
    setRoles(palette, QPalette::Window, back, QPalette::WindowText, text);
    setRoles(palette, QPalette::Base, back, QPalette::Text, text);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void setCaptionColours(QWidget& widget, const QColor& back, const QColor& text)
{
    QPalette palette = systemPalette(widget);
    setRoles(palette, QPalette::Window, back, QPalette::WindowText, text);
    widget.setPalette(palette);
    // Buttons fill with the Button role; the caption's background is the window's.
    widget.setBackgroundRole(QPalette::Window);
    widget.setForegroundRole(QPalette::WindowText);
    widget.setAutoFillBackground(true);
    drawOutlinesInSystemColours(widget);
}

void setFrameColours(QGroupBox& frame, const QColor& back, const QColor& text)
{
    setColours(frame, back, text);
    drawOutlinesInSystemColours(frame);
}

void setDropDownColours(QComboBox& box, const QColor& back, const QColor& text)
{
    setColours(box, back, text);
    QPalette palette = box.palette();
    setRoles(palette, QPalette::Button, back, QPalette::ButtonText, text);
    box.setPalette(palette);
    setColours(*box.view(), back, text);
}

void keepSystemColours(QWidget& widget)
{
    widget.setPalette(systemPalette(widget));
}

namespace {
// The design's Windows faces, mapped once to the closest faces Debian ships:
// Liberation keeps their metrics close, DejaVu is the fallback.
void substituteWindowsFaces()
{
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

// Windows draws "MS Sans Serif" at these sizes from its 8-point bitmap, whose
// average character is 5 px wide at 96 DPI; Liberation Sans at the same
// height averages 6 px, so the designed captions need it narrowed to match.
constexpr int kSansSerifStretch = 85;

int stretchFor(const QString& family)
{
    return family == QLatin1String("MS Sans Serif") ? kSansSerifStretch : QFont::Unstretched;
}
}

QFont font(const QString& family, double pointSize, QFont::StyleHint kind, bool bold)
{
    substituteWindowsFaces();
    QFont face(family);
    face.setStyleHint(kind);
    face.setPointSizeF(pointSize);
    face.setBold(bold);
    face.setStretch(stretchFor(family));
    return face;
}

QFont windowFont()
{
    return font(QStringLiteral("MS Sans Serif"), 8.25, QFont::SansSerif);
}

// On Windows these windows show the default face too; and the desktop's own
// face, never drawn then, is never loaded beside it.
void useWindowFontEverywhere()
{
    QApplication::setFont(windowFont());
}

}
