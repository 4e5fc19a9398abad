#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QFileDialog;
class QWidget;

// Drives the next modal dialog a command opens: once it is the active modal
// widget, handle() inspects it and must close it. Checks cannot run inside
// handle() (QTest macros return from the lambda), so it records what it saw.
void whenModalOpens(std::function<void(QWidget&)> handle);
// The dialog's class name after whenModalOpens, empty if none opened in time.
QString lastModalClass();

// Shows `folder` in Qt's file dialog and, once it lists `count` entries (or
// has given up waiting), returns their names sorted without regard to case.
QStringList namesListed(QFileDialog& dialog, const QString& folder, int count);
// Clicks the listed entry `name`, as the user picks it, and presses Open;
// false, with the dialog cancelled, when the dialog does not list it.
bool openListed(QFileDialog& dialog, const QString& name);
// Types `text` into the name field and presses Open. A box the dialog opens
// itself to refuse the name is answered and its text returned (empty when
// none opened); the dialog is left as the press left it.
QString typeAndOpen(QFileDialog& dialog, const QString& text);
// As typeAndOpen; a dialog still open then is cancelled.
QString openTyped(QFileDialog& dialog, const QString& text);
