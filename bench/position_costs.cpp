// What the position display costs while a file plays: the player's position
// read alone and the whole tick handler, in microseconds per call; how often the
// tick repaints Slider1 and TxtTime; and a drag of Slider1 that seeks at every
// value, with the ticks running, as the user would make it. The paints are
// counted with the area they cover, in pixels.
#include "platform/forms/forms_slider.h"
#include "platform/forms/forms_text_box.h"
#include "platform/forms/forms_timer.h"
#include "platform/qt_platform_services.h"
#include "platform/table_registry.h"
#include "player/form1.h"
#include "support/patient_player.h"
#include "playlist/playlist_entries.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QTest>
#include <gst/gst.h>

#include <algorithm>
#include <cstdio>

namespace {
class PaintCounter : public QObject {
public:
    int paints = 0;
    long long area = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        ++paints;
        for (const QRect& part : static_cast<QPaintEvent*>(event)->region())
            area += static_cast<long long>(part.width()) * part.height();
        return false;
    }
};

template <typename Call>
double microsecondsPerCall(int calls, Call&& call)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < calls; ++i)
        call();
    return clock.nsecsElapsed() / 1000.0 / calls;
}
}

int main(int argc, char* argv[])
{
    gst_init(&argc, &argv);
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: position_costs FILE SINK\n");
        return 2;
    }
    PatientPlayer player(QString::fromLocal8Bit(argv[2]));
    // Each open is waited for, so what is timed is the open itself.
    QtPlatformServices platform;
    TableRegistry registry;
    Form1 form(player, platform, registry);
    form.show();
    playlist::appendEntries(*form.List1, {QString::fromLocal8Bit(argv[1])});
    form.List1->setCurrentRow(0);
    form.CmdPlay_Click();
    QTest::qWait(2000);

    const int calls = 20000;
    const double read = microsecondsPerCall(calls, [&] { player.currentPosition(); });
    const double tick = microsecondsPerCall(calls, [&] { form.Timer1_Timer(); });
    std::printf("position read      %7.2f us per call\n", read);
    std::printf("whole tick         %7.2f us per call (one read, compare, no repaint)\n", tick);

    PaintCounter slider, text;
    form.Slider1->installEventFilter(&slider);
    form.TxtTime->installEventFilter(&text);
    const int seconds = 10;
    QTest::qWait(seconds * 1000);
    std::printf("over %d s of playing: Slider1 painted %d times, %lld px in all (of %d), TxtTime %d times, "
                "%lld px (of %d)\n",
                seconds, slider.paints, slider.area, form.Slider1->width() * form.Slider1->height(), text.paints,
                text.area, form.TxtTime->width() * form.TxtTime->height());

    // A drag across the track: one seek per value, events handled between moves.
    QElapsedTimer clock;
    clock.start();
    form.Slider1->setSliderDown(true);
    double slowest = 0;
    const int last = form.Slider1->maximum() - 5; // short of the end, so playback goes on
    for (int second = 1; second <= last; ++second) {
        QElapsedTimer move;
        move.start();
        form.Slider1->setSliderPosition(second);
        QApplication::processEvents();
        slowest = std::max(slowest, move.nsecsElapsed() / 1e6);
    }
    form.Slider1->setSliderDown(false);
    std::printf("drag over %d values: %.1f ms in all, %.2f ms per move, slowest move %.2f ms\n", last,
                clock.nsecsElapsed() / 1e6, clock.nsecsElapsed() / 1e6 / last, slowest);
    QTest::qWait(500);
    std::printf("after the drag the player plays on at %.1f s\n", player.currentPosition());
    return 0;
}
