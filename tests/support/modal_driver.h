#pragma once

#include <QString>
#include <functional>

class QWidget;

// Drives the next modal dialog a command opens: once it is the active modal
// widget, handle() inspects it and must close it. Checks cannot run inside
// handle() (QTest macros return from the lambda), so it records what it saw.
void whenModalOpens(std::function<void(QWidget&)> handle);
// The dialog's class name after whenModalOpens, empty if none opened in time.
QString lastModalClass();
