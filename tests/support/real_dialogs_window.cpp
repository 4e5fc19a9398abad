#include "support/real_dialogs_window.h"

#include "platform/kept_settings.h"

#include <QTest>

RealDialogsWindow::RealDialogsWindow()
{
    // As the program's dialogs, which keep no history of Qt's own.
    keepQtFileDialogHistoryOff();
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        qWarning("main window did not become active");
}
