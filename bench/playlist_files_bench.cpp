// Times Save List and Load Playlist on a full playlist, and Form3's Ok on a
// folder of 10 000 MP3 files, through the real commands and a shown window,
// repaint of the playlist included. Prints the median and the slowest run.
#include "player/form1.h"
#include "playlist/file_list.h"
#include "playlist/folder_list.h"
#include "playlist/form3.h"
#include "playlist/playlist_entries.h"
#include "support/fake_media_player.h"
#include "support/file_bytes.h"
#include "support/folder_tree.h"
#include "support/recording_platform.h"
#include "platform/table_registry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
// Odd, so that after sorting the element at 15 / 2 = 7 is the true median, with seven runs on
// either side of it.
constexpr int Runs = 15;

// Fills a list to the maximum with distinct paths: the index is padded to five digits, so entry 42
// begins with 00042. The paths are only text; the bench creates no such files.
QStringList fullPlaylist()
{
    QStringList entries;
    for (int i = 0; i < playlist::kMaxEntries; ++i)
        entries.append(QStringLiteral("/home/someone/Music/Some Artist/Some Album (2004)/%1 - A Track Title.mp3")
                           .arg(i, 5, 10, QLatin1Char('0')));
    return entries;
}

void settle(Form1& form)
{
    // This handles what the step queued. The repaint after it paints the viewport at once instead
    // of asking for a later paint, so its cost falls inside the timed span.
    QCoreApplication::processEvents();
    form.List1->viewport()->repaint();
}

// `prepare` runs untimed before each run; `step` is timed with the repaint it causes.
void report(const char* name, Form1& form, const std::function<void()>& prepare,
            const std::function<void()>& step)
{
    std::vector<double> ms;
    for (int run = 0; run < Runs; ++run) {
        prepare();
        // Settled before the clock starts, so that the repaint owed to clearing or filling the
        // list is not charged to the step.
        settle(form);
        QElapsedTimer timer;
        timer.start();
        step();
        settle(form);
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // The count is read after the last run, so it tells how many entries the step left in the
    // list.
    std::printf("%-44s median %7.1f ms   slowest %7.1f ms   (%d runs, list %d entries)\n", name,
                ms[ms.size() / 2], ms.back(), Runs, form.List1->count());
}
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Deleted with everything written into it when main returns.
    QTemporaryDir dir;
    FakeMediaPlayer player;
    RecordingPlatform platform;
    TableRegistry registry;
    platform.folder = dir.path();
    Form1 form(player, platform, registry);
    form.show();
    const QStringList entries = fullPlaylist();

    // The answer is set again before every run, so each click finds one whatever the run before it
    // used up.
    report("Save List, 32767 entries", form, [&] {
        form.List1->clear();
        form.List1->addItems(entries);
        platform.inputAnswers = {QStringLiteral("bench")};
    }, [&] { form.CmdSaveList_Click(); });

    // The Save List runs have to come first: this is the file they leave, and the next report
    // loads it.
    const QString saved = dir.filePath(QStringLiteral("bench.mlt"));
    std::printf("  (file of %lld bytes)\n", static_cast<long long>(QFileInfo(saved).size()));
    report("Load Playlist, 32767 entries, empty list", form, [&] {
        form.List1->clear();
        platform.openAnswers = {{saved, QStringLiteral("bench.mlt")}};
    }, [&] { form.CmdLoadList_Click(); });

    const QString hostile = dir.filePath(QStringLiteral("hostile.mlt"));
    // The length is given because the literal holds a zero byte, at which a plain C string would
    // end. Repeated 3 000 000 times, the four bytes make a file of 12 000 000 bytes.
    writeBytes(hostile, QByteArray("\x01\x00\xff\n", 4).repeated(3'000'000));
    report("Load Playlist, 3 000 000 garbage lines", form, [&] {
        form.List1->clear();
        platform.openAnswers = {{hostile, QStringLiteral("hostile.mlt")}};
    }, [&] { form.CmdLoadList_Click(); });

    const QString longLine = dir.filePath(QStringLiteral("long.mlt"));
    // 100 << 20 is 104 857 600 bytes without a single line break, so the whole file is one line.
    writeBytes(longLine, QByteArray(100 << 20, 'p'));
    report("Load Playlist, one 100 MB line", form, [&] {
        form.List1->clear();
        platform.openAnswers = {{longLine, QStringLiteral("long.mlt")}};
    }, [&] { form.CmdLoadList_Click(); });

    const QString folder = dir.filePath(QStringLiteral("many"));
    QStringList names;
    for (int i = 0; i < 10'000; ++i)
        names.append(QStringLiteral("many/%1 - A Track Title.mp3").arg(i, 5, 10, QLatin1Char('0')));
    makeTree(dir.path(), names);
    // Declared outside the lambdas so that the dialog made in the untimed part lives through the
    // timed click. The next run replaces it off the clock, and the last one is destroyed before
    // the form it refers to.
    std::unique_ptr<Form3> dialog;
    report("Form3 Ok, folder of 10000 MP3 files", form, [&] {
        form.List1->clear();
        dialog = std::make_unique<Form3>(form);
        dialog->Dir1->setPath(folder);
    }, [&] { dialog->CmdOk_Click(); });
    return 0;
}
