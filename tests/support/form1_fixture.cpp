/*
 * Opens the main window and waits until it is active; a timeout only logs a warning.
 */
#include "support/form1_fixture.h"

#include <QTest>

Form1Fixture::Form1Fixture()
{
    form = std::make_unique<Form1>(player, platform, registry);
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("main window did not become active");
}
