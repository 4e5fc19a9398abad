#include "platform/file_size_signal.h"
#include "platform/forms/form_colours_and_fonts.h"
#include "platform/frames_through_connection.h"
#include "platform/kept_settings.h"
#include "platform/qt_platform_services.h"
#include "platform/qt_translations.h"
#include "platform/table_registry.h"
#include "platform/way_out.h"
#include "platform/window_stacking.h"
#include "player/engine/gst_media_player.h"
#include "player/form1.h"
#include "player/kept_levels.h"
#include "player/media_keys/mpris_service.h"
#include "outside/command_line.h"
#include "outside/running_player.h"
#include "outside/startup_notice.h"
#include "player/window_media_keys.h"
#include "utilities/system_info_locations.h"

#include <QApplication>
#include <gst/gst.h>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <optional>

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

int answerWithoutWindow(CommandLine::Action action)
{
    const QString text = action == CommandLine::Action::Help ? helpText() : versionText();
    std::fputs(qUtf8Printable(text), stdout);
    return std::fflush(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

constexpr int kWrongOptionStatus = 2;

int refuseOption(const QString& option)
{
    std::fputs(qUtf8Printable(wrongOptionText(option)), stderr);
    return kWrongOptionStatus;
}
} // namespace

int main(int argc, char* argv[])
{
    if (const auto action = earlyAction(argc, argv))
        return answerWithoutWindow(*action);
    const StartupNotice notice = startupNoticeOfThisStart();
    ignoreFileSizeSignal();
    // Streaming threads would each keep a malloc arena; audio needs no more than one.
    mallopt(M_ARENA_MAX, 1);
    gst_init(&argc, &argv);
    if (const auto wrongOption = wrongOptionBeforeQt(argc, argv))
        return refuseOption(*wrongOption);
    std::optional<FramesThroughConnection> frames(std::in_place);
    QApplication app(argc, argv);
    frames.reset();
    // What is left once Qt and GStreamer have taken their own options.
    const CommandLine line = readCommandLine(argc, argv, currentFolder());
    if (line.action == CommandLine::Action::WrongOption)
        return refuseOption(line.wrongOption);
    if (line.action != CommandLine::Action::Run)
        return answerWithoutWindow(line.action);
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (handToRunningPlayer(bus, line.names, notice))
        return EXIT_SUCCESS;
    // The title of message boxes that have none of their own.
    QApplication::setApplicationName(QStringLiteral("Tarnwick Audio Player"));
    // Lets the desktop match the window with its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.brindlecode.Tarnwick"));
    installQtTranslations(app);
    design::useWindowFontEverywhere();
    keepQtFileDialogHistoryOff();
    QtPlatformServices platform;
    const auto player = makePlayer(platform);
    if (!player)
        return EXIT_FAILURE;
    KeptSettingsFile kept(keptSettingsPath());
    startAtKept(kept, *player, platform);
    // The first file plays once the window has added it; its open and preroll
    // need not wait for the window to be built.
    if (!line.names.isEmpty())
        player->openAhead(line.names.constFirst());
    TableRegistry registry;
    addSystemInformationLocations(registry);
    Form1 window(*player, platform, registry);
    keepFollowing(kept, window, *player, platform);
    RunningPlayer running({[&](const StartupNotice& start) {
                               bringToFrontForStart(window, start.startupId, start.activationToken);
                           },
                           [&](const QStringList& names) {
                               window.addFromOutside(names, Form1::IncomingPlay::First);
                           }});
    // Another start may have taken the name since it was asked for.
    if (!running.publish(bus) && handToRunningPlayer(bus, line.names, notice))
        return EXIT_SUCCESS;
    // Read while the window shows; what it found is taken once the window runs.
    if (!line.names.isEmpty())
        window.addFromOutside(line.names, Form1::IncomingPlay::First);
    window.show();
    WindowMediaKeys mediaKeys(window);
    const MprisService mpris(mediaKeys, bus);
    wayOut::add([&] {
        running.withdraw(bus);
        releaseBusName(bus, mpris.serviceName());
    });
    // The cover shown goes with the player, whichever way it is left.
    wayOut::add([&] { player->withdrawCoverArt(); });
    // Nothing the user saved is lost, whichever way the player is left.
    wayOut::add([&] { window.finishSaves(); });
    wayOut::onTerminationSignals();
    // The window's close too: the player may then wait a while for its engine.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { wayOut::withdraw(); });
    const int status = app.exec();
    kept.writeNow();
    return status;
}
