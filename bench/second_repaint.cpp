// What the window spends showing the next second while a track plays: the
// real window over a player whose clock the bench moves, on a real display.
// Each round moves the clock a second, runs the tick and lets the window
// paint and flush; printed are the microseconds per second shown (the
// fastest tenth of the rounds' median, and the median) and the area each
// control and the whole window painted, in pixels.
#include "support/playlist_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QListWidget>
#include <QPaintEvent>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
class PaintedArea : public QObject {
public:
    long long area = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            for (const QRect& part : static_cast<QPaintEvent*>(event)->region())
                area += static_cast<long long>(part.width()) * part.height();
        return false;
    }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 600;
    const double length = argc > 2 ? std::atof(argv[2]) : 3600;
    PlaylistFixture window({"/music/track.mp3"});
    Form1& form = *window.form;
    form.Timer1->setClock(window.player.clock.reader());
    window.player.reportedDuration = length;
    form.List1->setCurrentRow(0);
    QTest::mouseClick(form.CmdPlay, Qt::LeftButton);
    QTest::qWait(200);

    std::vector<PaintedArea> painted(3);
    // By name, as the controls' own types differ between builds compared.
    QWidget* const time = form.findChild<QWidget*>(QStringLiteral("TxtTime"));
    QWidget* const slider = form.findChild<QWidget*>(QStringLiteral("Slider1"));
    QWidget* const watched[] = {time, slider, form.surface};
    for (int i = 0; i < 3; ++i)
        watched[i]->installEventFilter(&painted[i]);
    std::vector<double> rounds;
    for (int second = 0; second < seconds; ++second) {
        QElapsedTimer clock;
        clock.start();
        window.player.clock.advance(std::chrono::seconds(1));
        form.Timer1->fireIfDue();
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        rounds.push_back(clock.nsecsElapsed() / 1000.0);
    }
    std::vector<double> tenths;
    for (std::size_t start = 0; start + seconds / 10 <= rounds.size(); start += seconds / 10)
        tenths.push_back(median({rounds.begin() + start, rounds.begin() + start + seconds / 10}));
    std::printf("%d seconds of a %.0f s track shown: %.1f us a second (fastest tenth's median), %.1f (median)\n",
                seconds, length, *std::min_element(tenths.begin(), tenths.end()), median(rounds));
    std::printf("painted a second: TxtTime %.0f px (of %d), Slider1 %.0f px (of %d), the client area %.0f px\n",
                double(painted[0].area) / seconds, time->width() * time->height(),
                double(painted[1].area) / seconds, slider->width() * slider->height(),
                double(painted[2].area) / seconds);
    std::printf("shown at the end: %s\n", qPrintable(time->property("text").toString()));
    return 0;
}
