// Opens and plays a short file to its end over and over through the player's
// engine, printing the resident memory every `step` starts: see track_starts.sh.
#include "support/patient_player.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <gst/gst.h>

namespace {

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLong();
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    gst_init(&argc, &argv);
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: track_starts FILE STARTS STEP [SINK]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int starts = QByteArray(argv[2]).toInt();
    const int step = QByteArray(argv[3]).toInt();
    PatientPlayer player(argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("fakesink sync=false"));
    // Each open is waited for, so what is timed is the open itself.
    int started = 0;
    const auto start = [&] {
        if (started % step == 0)
            std::printf("%d %ld\n", started, residentKiB()), std::fflush(stdout);
        if (started++ == starts) {
            app.quit();
            return;
        }
        player.setFileName(path);
        player.play();
    };
    // Each start comes from the event loop, as the window's next track does.
    QObject::connect(&player, &MediaPlayer::EndOfStream, &app, [&] { QTimer::singleShot(0, &app, start); });
    QTimer::singleShot(0, &app, start);
    return app.exec();
}
