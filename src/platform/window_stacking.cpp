#include "platform/window_stacking.h"

#include "platform/startup_notification_x11.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {
void placeFrame(QWidget& window, const QRect& frame)
{
    if (window.frameGeometry() == frame)
        return;
    const QSize borders = window.frameGeometry().size() - window.size();
    window.move(frame.topLeft());
    window.resize(frame.size() - borders);
}

// QWidget::setWindowFlag would re-create the native window, maybe elsewhere;
// the QWindow flag changes _NET_WM_STATE_ABOVE on the window as it is.
void setKeepAbove(QWidget& window, bool above)
{
    window.overrideWindowFlags(window.windowFlags().setFlag(Qt::WindowStaysOnTopHint, above));
    if (QWindow* handle = window.windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, above);
}
}

void setWindowPlacement(QWidget& window, const WindowPlacement& placement)
{
    placeFrame(window, placement.frame);
    setKeepAbove(window, placement.insertAfter == InsertAfter::kTopmost);
    window.activateWindow();
    window.raise();
}

void bringToFront(QWidget& window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

void bringToFrontForStart(QWidget& window, const QByteArray& startupId, const QByteArray& activationToken)
{
    // Qt's Wayland platform hands the token to the compositor as it activates
    // the window; it is not left for the programs the player starts.
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (wayland && !activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken);
    bringToFront(window);
    if (wayland)
        qunsetenv("XDG_ACTIVATION_TOKEN");
    activateForStartup(window, startupId);
}
