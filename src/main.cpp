#include "platform/file_size_signal.h"
#include "platform/forms/form_colours_and_fonts.h"
#include "platform/qt_platform_services.h"
#include "platform/qt_translations.h"
#include "platform/table_registry.h"
#include "player/engine/gst_media_player.h"
#include "player/form1.h"
#include "player/media_keys/mpris_service.h"
#include "player/window_media_keys.h"
#include "utilities/system_info_locations.h"

#include <QApplication>
#include <gst/gst.h>

#include <cstdlib>
#include <malloc.h>
#include <memory>

namespace {

// Without a player there is no window to show: the reason is told instead,
// also on standard error for a start from a terminal.
std::unique_ptr<GstMediaPlayer> makePlayer(PlatformServices& platform)
{
    try {
        return std::make_unique<GstMediaPlayer>();
    } catch (const MediaPlayerError& error) {
        qCritical("%s", qUtf8Printable(error.message()));
        platform.messageBox(error.message(), kExclamation, kErrorTitle);
        return nullptr;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    ignoreFileSizeSignal();
    // Streaming threads would each keep a malloc arena; audio needs no more than one.
    mallopt(M_ARENA_MAX, 1);
    gst_init(&argc, &argv);
    QApplication app(argc, argv);
    // The title of message boxes that have none of their own.
    QApplication::setApplicationName(QStringLiteral("Tarnwick Audio Player"));
    // Lets the desktop match the window with its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.brindlecode.Tarnwick"));
    installQtTranslations(app);
    design::useWindowFontEverywhere();
    QtPlatformServices platform;
    const auto player = makePlayer(platform);
    if (!player)
        return EXIT_FAILURE;
    TableRegistry registry;
    addSystemInformationLocations(registry);
    Form1 window(*player, platform, registry);
    window.show();
    WindowMediaKeys mediaKeys(window);
    const MprisService mpris(mediaKeys, QDBusConnection::sessionBus());
    return app.exec();
}
