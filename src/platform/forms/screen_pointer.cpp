/*
 * Pushes a wait cursor onto Qt's override stack; the reset pops until none is left.
 */
#include "platform/forms/screen_pointer.h"

#include <QCursor>
#include <QGuiApplication>

void setHourglassPointer()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void setDefaultPointer()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}
