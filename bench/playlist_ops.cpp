// How long the playlist commands take on a full list of 32767 entries, from the
// user's action until the window has repainted: selection by click, keyboard
// and code, double-click (which opens and plays a real file), Rem and Rem All.
#include "platform/qt_platform_services.h"
#include "platform/table_registry.h"
#include "player/form1.h"
#include "player/engine/gst_media_player.h"
#include "playlist/playlist_entries.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gst/gst.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
constexpr int Repeats = 15;

// Two passes, so that what the first one posts, such as an update request, can be handled by the
// second.
void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

// The clock stops only after settle, so the queued work and repaint that the action causes count
// as part of it.
double millisecondsUntilRepainted(const std::function<void()>& action)
{
    QElapsedTimer clock;
    clock.start();
    action();
    settle();
    return clock.nsecsElapsed() / 1e6;
}

// Takes the samples by value because it sorts them. There must be at least one, or neither the
// median nor the maximum exists.
void report(const char* what, std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    std::printf("%-44s median %7.2f ms   max %7.2f ms   (%zu runs)\n", what,
                samples[samples.size() / 2], samples.back(), samples.size());
}

// Item rectangles are in viewport coordinates, so the events go to the viewport and not to the
// list. The row must already be scrolled into view, or its centre lies outside the visible area.
void doubleClick(QListWidget& list, int row)
{
    const QPoint at = list.visualItemRect(list.item(row)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, at);
}

// The form is built from references to the player, platform and registry, so those must stay
// declared before it; they are then also destroyed after it.
struct Bench {
    // With sync=true the sink keeps to the clock, so a file opened by a double-click plays at its
    // real speed instead of racing to its end.
    GstMediaPlayer player{QStringLiteral("fakesink sync=true")};
    QtPlatformServices platform;
    TableRegistry registry;
    Form1 form{player, platform, registry};
    QStringList full;

    // Each row names the same file, so whichever row is double-clicked opens a real one. A window
    // that is not exposed does not paint, hence the wait; if it fails, the runs go on after the
    // warning.
    explicit Bench(const QString& file)
    {
        for (int i = 0; i < playlist::kMaxEntries; ++i)
            full << file;
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            std::fprintf(stderr, "the window was not shown\n");
    }
    void refill()
    {
        form.List1->clear();
        playlist::appendEntries(*form.List1, full);
        settle();
    }
    // Spreads the runs over the list: row 0, then 2339, up to 32746 for run 14, and 15 wraps to
    // 35085 % 32766 = 2319. The modulus leaves out the last row, so the Down key has a row to move
    // to.
    int rowOf(int run) const { return (run * 2339) % (playlist::kMaxEntries - 1); }
    void bringIntoView(int row)
    {
        form.List1->scrollToItem(form.List1->item(row));
        settle();
    }
};
}

int main(int argc, char* argv[])
{
    gst_init(&argc, &argv);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: playlist_ops AUDIO_FILE\n");
        return 2;
    }
    Bench bench(QString::fromLocal8Bit(argv[1]));
    QListWidget& list = *bench.form.List1;

    std::vector<double> fill, click, key, code, dbl, rem, remAll;
    for (int run = 0; run < Repeats; ++run) {
        // Emptied off the clock, so that the append is timed alone and into an empty list.
        list.clear();
        settle();
        fill.push_back(millisecondsUntilRepainted([&] { playlist::appendEntries(list, bench.full); }));
        const int row = bench.rowOf(run);
        bench.bringIntoView(row);
        click.push_back(millisecondsUntilRepainted([&] {
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
        }));
        // Builds on the click before it: that made row the current one, and Down moves on to row +
        // 1.
        key.push_back(millisecondsUntilRepainted([&] { QTest::keyClick(&list, Qt::Key_Down); }));
        // A jump far from the current row: in the first run from row 1 to 7 * 2339 = 16373.
        code.push_back(millisecondsUntilRepainted([&] { list.setCurrentRow(bench.rowOf(run + 7)); }));
        // The jump may have scrolled the row out of sight, and doubleClick needs it visible.
        bench.bringIntoView(row);
        dbl.push_back(millisecondsUntilRepainted([&] { doubleClick(list, row); }));
        // Acts on the entry the double-click has just selected.
        rem.push_back(millisecondsUntilRepainted([&] { QTest::mouseClick(bench.form.CmdRem, Qt::LeftButton); }));
        // Rem left one entry too few; Rem All has to start from the full list again.
        bench.refill();
        remAll.push_back(millisecondsUntilRepainted([&] { QTest::mouseClick(bench.form.CmdClear, Qt::LeftButton); }));
    }
    // Ends any playback the double-clicks left running before the figures are printed.
    bench.form.CmdStop_Click();
    report("append 32767 entries in one batch", fill);
    report("select by click (32767 entries)", click);
    report("select by Down key", key);
    report("select by code (as Random and Resume do)", code);
    report("double-click: select, open, play", dbl);
    report("Rem of one entry (32767 -> 32766)", rem);
    report("Rem All of 32767 entries", remAll);
    return 0;
}
