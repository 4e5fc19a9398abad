// What opening and seeking in long MP3 files costs on the GUI thread: the time
// setFileName takes, waited for (the duration found included), and from its return the
// time until the exact length is told when it is counted; the time one seek blocks,
// and a drag (one seek every 5 ms with the events handled between), with the
// time until playback runs again at the place the drag ended.
#include "support/patient_player.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gst/gst.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kOpens = 5;
constexpr int kSeeks = 20;
constexpr int kDragMoves = 100;

double millisecondsOf(QElapsedTimer& clock)
{
    return clock.nsecsElapsed() / 1e6;
}

struct Spread {
    double median = 0;
    double slowest = 0;
};

Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.back()};
}

void handleEventsFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
}

Spread openTimes(GstMediaPlayer& player, const QString& file)
{
    std::vector<double> times;
    for (int run = 0; run < kOpens; ++run) {
        player.setFileName(QString());
        QElapsedTimer clock;
        clock.start();
        player.setFileName(file);
        times.push_back(millisecondsOf(clock));
    }
    return spreadOf(times);
}

// The first open of the file (from a cold cache when the caller made it so).
void firstOpen(GstMediaPlayer& player, const QString& file)
{
    QElapsedTimer clock;
    clock.start();
    player.setFileName(file);
    const double openMs = millisecondsOf(clock);
    const double guess = player.duration();
    const bool counted = player.isCountingDuration();
    clock.restart();
    while (player.isCountingDuration() && clock.elapsed() < 120000) {
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
    if (counted)
        std::printf("  first open %.1f ms, length %.3f s at once, %.3f s told %.0f ms after setFileName returned\n",
                    openMs, guess, player.duration(), millisecondsOf(clock));
    else
        std::printf("  first open %.1f ms, length %.3f s at once and exact\n", openMs, guess);
}

Spread seekTimes(GstMediaPlayer& player)
{
    std::vector<double> times;
    for (int seek = 0; seek < kSeeks; ++seek) {
        const double target = player.duration() * (seek * 7 % kSeeks) / kSeeks;
        QElapsedTimer clock;
        clock.start();
        player.setCurrentPosition(target);
        times.push_back(millisecondsOf(clock));
        handleEventsFor(200);
    }
    return spreadOf(times);
}

// Playback runs again once the position read moves on from the place sought.
double msUntilPlayingFrom(GstMediaPlayer& player, double target)
{
    QElapsedTimer clock;
    clock.start();
    while (player.currentPosition() < target + 0.05 && clock.elapsed() < 20000) {
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
    return millisecondsOf(clock);
}

void drag(GstMediaPlayer& player)
{
    std::vector<double> moves;
    QElapsedTimer whole;
    whole.start();
    double target = 0;
    for (int move = 1; move <= kDragMoves; ++move) {
        target = player.duration() * 0.9 * move / kDragMoves;
        QElapsedTimer clock;
        clock.start();
        player.setCurrentPosition(target);
        QCoreApplication::processEvents();
        moves.push_back(millisecondsOf(clock));
        QThread::msleep(5);
    }
    const double dragMs = millisecondsOf(whole);
    const double settleMs = msUntilPlayingFrom(player, target);
    const Spread spread = spreadOf(moves);
    std::printf("  drag of %d moves: %.0f ms in all, move median %.2f ms, slowest %.2f ms;"
                " playing from the end of the drag %.0f ms after release\n",
                kDragMoves, dragMs, spread.median, spread.slowest, settleMs);
}

} // namespace

int main(int argc, char* argv[])
{
    gst_init(&argc, &argv);
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: mp3_open_seek SINK FILE...\n");
        return 2;
    }
    PatientPlayer player(QString::fromLocal8Bit(argv[1]));
    // Each open is waited for, so what is timed is the open itself.
    for (int i = 2; i < argc; ++i) {
        const QString file = QString::fromLocal8Bit(argv[i]);
        firstOpen(player, file);
        const Spread open = openTimes(player, file);
        std::printf("%s: duration %.3f s\n  open median %.1f ms, slowest %.1f ms\n",
                    argv[i], player.duration(), open.median, open.slowest);
        player.play();
        handleEventsFor(300);
        const Spread seek = seekTimes(player);
        std::printf("  seek while playing: median %.2f ms, slowest %.2f ms\n", seek.median, seek.slowest);
        drag(player);
        std::fflush(stdout);
    }
    return 0;
}
