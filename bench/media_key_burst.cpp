// The window with one real file, its media keys on the session bus, while a
// burst of media-key calls arrives: see media_key_burst.sh. Prints the longest
// the event loop went without serving a 10 ms timer, and how many files the
// player opened.
#include "platform/qt_platform_services.h"
#include "platform/table_registry.h"
#include "player/engine/gst_media_player.h"
#include "player/form1.h"
#include "player/media_keys/mpris_service.h"
#include "player/window_media_keys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTimer>
#include <cstdio>
#include <gst/gst.h>

int main(int argc, char* argv[])
{
    gst_init(&argc, &argv);
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: media_key_burst FILE SECONDS\n");
        return 2;
    }
    GstMediaPlayer player(QStringLiteral("fakesink sync=true"));
    QtPlatformServices platform;
    TableRegistry registry;
    Form1 window(player, platform, registry);
    window.List1->addItem(QString::fromLocal8Bit(argv[1]));
    window.List1->setCurrentRow(0);
    window.show();
    WindowMediaKeys keys(window);
    const MprisService mpris(keys, QDBusConnection::sessionBus());
    int opened = 0;
    QObject::connect(&player, &MediaPlayer::fileChanged, [&] { opened += !player.fileName().isEmpty(); });
    QElapsedTimer sinceTick;
    qint64 longestGapMs = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGapMs = std::max(longestGapMs, sinceTick.restart());
    });
    QTimer::singleShot(std::chrono::seconds(QByteArray(argv[2]).toInt()), &app, [&] {
        std::printf("longest wait of the window: %lld ms; files opened: %d\n", longestGapMs, opened);
        app.quit();
    });
    sinceTick.start();
    tick.start(10);
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
