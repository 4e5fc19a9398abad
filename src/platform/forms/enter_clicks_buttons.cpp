/*
 * Filters key presses for the whole application and turns a plain Enter on the focused push button
 * into an animated click.
 */
#include "platform/forms/enter_clicks_buttons.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace {
bool isPlainEnter(const QKeyEvent& key)
{
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    // Keypad Enter carries the keypad modifier, so that one is masked out; Ctrl+Enter still fails.
    return enter && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
}

EnterClicksButtons::EnterClicksButtons(QObject* parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool EnterClicksButtons::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (!button || !button->hasFocus() || !isPlainEnter(key))
        return false;
    // Like Space: the button is drawn pressed, then clicked; a held key clicks once.
    if (!key.isAutoRepeat())
        button->animateClick();
    // Held repeats are consumed too, so they cannot travel on to the button's dialog.
    return true;
}
