/*
 * Swallows the Cancel key before QDialog can reject the dialog; other keys pass through.
 */
#include "platform/forms/dialog_without_cancel.h"

#include <QKeyEvent>

void DialogWithoutCancel::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
