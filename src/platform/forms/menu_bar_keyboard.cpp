#include "platform/forms/menu_bar_keyboard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QProxyStyle>

namespace {
// QMenuBar itself handles the Alt tap, but only where the style asks for it
// (the Windows style does, Fusion does not); the look stays the style's own.
class AltKeyNavigationStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

bool isPlainF10(const QEvent& event)
{
    if (event.type() != QEvent::KeyPress)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    return key.key() == Qt::Key_F10 && key.modifiers() == Qt::NoModifier;
}
}

MenuBarKeyboard::MenuBarKeyboard(QMenuBar& bar, QObject* parent)
    : QObject(parent), bar_(bar)
{
    auto* style = new AltKeyNavigationStyle;
    style->setParent(this);
    bar_.setStyle(style);
    QCoreApplication::instance()->installEventFilter(this);
}

bool MenuBarKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (!isPlainF10(*event))
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != bar_.window())
        return false;
    tapAlt();
    return true;
}

// F10 is the same as a tap of Alt, which the menu bar already understands:
// it sees the tap on its window, so F10 is passed on to it as one.
void MenuBarKeyboard::tapAlt()
{
    QWidget* window = bar_.window();
    // As the window system reports it: no modifier is down before Alt itself.
    QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(window, &release);
}
