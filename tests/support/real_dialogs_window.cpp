#include "support/real_dialogs_window.h"

#include <QTest>

RealDialogsWindow::RealDialogsWindow()
{
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        qWarning("main window did not become active");
}
