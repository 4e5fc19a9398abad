#include "platform/qt_platform_services.h"
#include "platform/table_registry.h"
#include "player/form1.h"
#include "player/gst_media_player.h"
#include "utilities/system_info_locations.h"

#include <QApplication>
#include <gst/gst.h>

int main(int argc, char* argv[])
{
    gst_init(&argc, &argv);
    QApplication app(argc, argv);
    // The title of message boxes that have none of their own.
    QApplication::setApplicationName(QStringLiteral("Tarnwick Audio Player"));
    QtPlatformServices platform;
    TableRegistry registry;
    addSystemInformationLocations(registry);
    GstMediaPlayer player;
    Form1 window(player, platform, registry);
    window.show();
    return app.exec();
}
