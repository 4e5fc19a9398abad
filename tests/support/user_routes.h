#pragma once

#include <QString>

class Form1;

// The ways a user runs a command of the main window: "button:NAME" clicks a
// button, "key:Ctrl+X" presses a shortcut (with the focus in List1),
// "menu:NAME" triggers a menu item, "popup:NAME" picks an item of the Add popup.
void runRoute(Form1& form, const QString& route);
