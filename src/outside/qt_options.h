#pragma once

#include <QString>

// The options QApplication takes out of the command line on this platform
// (Qt's own, its widgets' and the X11 platform's), as Qt 6.4 reads them: a
// leading "--" counts as "-".
enum class QtOption { None, Alone, WithValue };

// What `argument` is to Qt: not its own, its own, or its own and followed by a value.
QtOption qtOptionOf(const QString& argument);
