/*
 * Replays a user's action on the form from a route string: the prefix up to the first colon picks
 * the kind of input, and the rest names its target, be it a widget, an action or a key sequence.
 */
#include "support/user_routes.h"

#include "player/form1.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {
void pickFromAddPopup(Form1& form, QAction* item)
{
    QTest::mouseRelease(form.CmdAdd, Qt::LeftButton, {}, QPoint(6, 6));
    // The click lands at the item's centre, so its geometry is asked for once the popup is up.
    QTRY_VERIFY(form.addmenu->isVisible());
    QTest::mouseClick(form.addmenu, Qt::LeftButton, {}, form.addmenu->actionGeometry(item).center());
}
}

void runRoute(Form1& form, const QString& route)
{
    const QString target = route.section(':', 1);
    if (route.startsWith("popup:")) {
        pickFromAddPopup(form, form.findChild<QAction*>(target));
    } else if (route.startsWith("key:")) {
        // Just the first chord of a sequence is pressed.
        const QKeyCombination key = QKeySequence(target)[0];
        QTest::keyClick(form.List1, key.key(), key.keyboardModifiers());
    } else if (route.startsWith("menu:")) {
        form.findChild<QAction*>(target)->trigger();
    } else if (route.startsWith("button:")) {
        QTest::mouseClick(form.findChild<QPushButton*>(target), Qt::LeftButton);
    } else {
        QFAIL(qPrintable("unknown route " + route));
    }
}
