// How long the player takes to go (its destructor, as at closing) after one
// file played: into a fake sink that plays in real time, and with no sound
// server at all (autoaudiosink finds none). Prints one line per case.
// Usage: output_close FILE ROUNDS
#include "player/engine/gst_media_player.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gst/gst.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr int kWaitMs = 20000;

// Until the player says so, or the wait runs out.
template <typename Signal> void waitFor(GstMediaPlayer& player, Signal signal, int ms)
{
    QEventLoop loop;
    QObject::connect(&player, signal, &loop, &QEventLoop::quit);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double closeAfterPlaying(const QString& sink, const QString& file)
{
    auto player = std::make_unique<GstMediaPlayer>(sink);
    player->setFileName(file);
    player->play();
    if (sink == QLatin1String("autoaudiosink"))
        waitFor(*player, &MediaPlayer::NoSoundOutput, kWaitMs);
    else
        waitFor(*player, &MediaPlayer::stateChanged, kWaitMs);
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
    QElapsedTimer timer;
    timer.start();
    player.reset();
    return timer.nsecsElapsed() / 1e6;
}
}

int main(int argc, char* argv[])
{
    gst_init(&argc, &argv);
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: output_close FILE ROUNDS\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int rounds = std::max(1, atoi(argv[2]));
    for (const char* sink : {"fakesink sync=true", "autoaudiosink"}) {
        std::vector<double> ms;
        for (int round = 0; round < rounds; ++round)
            ms.push_back(closeAfterPlaying(QString::fromLatin1(sink), file));
        std::sort(ms.begin(), ms.end());
        std::printf("%-20s close: median %.1f ms, worst %.1f ms (%d rounds)\n", sink, ms[ms.size() / 2],
                    ms.back(), rounds);
    }
    return 0;
}
