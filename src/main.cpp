#include "platform/qt_platform_services.h"
#include "player/form1.h"
#include "player/gst_media_player.h"

#include <QApplication>
#include <gst/gst.h>

int main(int argc, char* argv[])
{
    gst_init(&argc, &argv);
    QApplication app(argc, argv);
    // The title of message boxes that have none of their own.
    QApplication::setApplicationName(QStringLiteral("Tarnwick Audio Player"));
    QtPlatformServices platform;
    GstMediaPlayer player;
    Form1 window(player, platform);
    window.show();
    return app.exec();
}
