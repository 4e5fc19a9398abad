// Timer1 sleeps until what it shows can change. Against a fake player with a
// scripted clock, sampled every 10 ms of that clock, the window shows what a
// tick every 10 ms would show, and wakes only while the position moves.
#include "platform/forms/forms_slider.h"
#include "platform/forms/forms_text_box.h"
#include "platform/forms/forms_timer.h"
#include "player/elapsed_time.h"
#include "player/position_turn.h"
#include "player/slider_value.h"
#include "support/playlist_fixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QPixmap>
#include <QPixmapCache>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <cmath>
#include <optional>

using namespace std::chrono_literals;

// Drives the player window on a clock that the tests move by hand, and checks that its timer wakes
// neither too late nor needlessly. ScriptedWindow turns text steps into clicks, keys and clock
// advances; as the clock moves it fires the ticks that are due, works out afresh what the window
// should show and notes any difference in faults. The tests that use it therefore finish by
// requiring faults to be empty, and they count ticks where the number of wakes matters. The
// calculation of the wait itself is checked separately, without a window.
Q_DECLARE_METATYPE(std::optional<std::chrono::nanoseconds>)

namespace {
constexpr auto kSample = 10ms;
constexpr double kTrackSeconds = 9;

// The window over a scripted clock; every sample fires the ticks that are due
// and compares the window with what the designed 10 ms tick shows then.
struct ScriptedWindow : PlaylistFixture {
    // Counts the timer's wakes. It is initialised after the base class, which has to make the form
    // first.
    QSignalSpy ticks{form->Timer1, &FormsTimer::Timer};
    // Differences are collected rather than verified on the spot, because a failing QVERIFY would
    // return from the helper alone and let the test run on.
    QStringList faults;

    ScriptedWindow() : PlaylistFixture({"/music/one.mp3", "/music/two.mp3"})
    {
        // The timer and the player must read the same clock, or a due time could not be compared
        // with the player's now.
        form->Timer1->setClock(player.clock.reader());
        player.reportedDuration = kTrackSeconds;
        form->List1->setCurrentRow(0);
    }

    // Time on the scripted clock, for the fault messages. It runs on through pauses, so it is not
    // the position in the track.
    double seconds() const { return std::chrono::duration<double>(player.clock.now().time_since_epoch()).count(); }

    // Fires what is due without moving the clock. The due time is read anew on each pass, since a
    // tick may set another; the limit of three ends the loop even if a tick keeps asking to run at
    // once.
    void fireDueTicks()
    {
        FormsTimer& timer = *form->Timer1;
        for (int i = 0; i < 3 && timer.due() && *timer.due() <= player.clock.now(); ++i)
            timer.fireIfDue();
    }

    void sample()
    {
        // Ticks go first: the window is compared as it stands once the timer has had its chance at
        // this instant.
        fireDueTicks();
        const double position = player.currentPosition();
        const int slider = sliderValueFor(position, form->Slider1->minimum(), form->Slider1->maximum());
        const QString text = elapsedTimeText(shownSeconds(position));
        if (form->Slider1->value() != slider || form->TxtTime->text() != text)
            faults << QString("at %1 s: shows %2 \"%3\", a 10 ms tick shows %4 \"%5\"")
                          .arg(seconds(), 0, 'f', 3)
                          .arg(form->Slider1->value())
                          .arg(form->TxtTime->text())
                          .arg(slider)
                          .arg(text);
        // Checked after the due ticks have run, so a wake still set here would disturb a window in
        // which nothing moves.
        if (!player.isClockRunning() && form->Timer1->due())
            faults << QString("at %1 s: a tick is due while nothing plays").arg(seconds(), 0, 'f', 3);
    }

    // The clock moves in 10 ms samples, the rest of the wait in one step.
    void wait(int ms)
    {
        for (int done = 0; done < ms;) {
            // The last step takes what is left: 2347 ms is 234 steps of 10 ms and one of 7 ms,
            // which puts later commands off the 10 ms grid.
            const int step = std::min<int>(kSample.count(), ms - done);
            player.clock.advance(std::chrono::milliseconds(step));
            done += step;
            // The fake does not end a track by itself here, so the end is announced once the
            // position reaches the duration, before the sample that has to show it.
            if (player.isClockRunning() && player.currentPosition() >= player.reportedDuration)
                player.playToTheEnd();
            // What the player answers comes by the next sample.
            QCoreApplication::sendPostedEvents(&player, QEvent::MetaCall);
            sample();
        }
    }

    // A command that can move the position wakes the timer at once.
    void expectWokenAtOnce(const QString& command)
    {
        // Read before sample(), which would fire the tick and so remove the evidence that the
        // command woke the timer.
        const auto due = form->Timer1->due();
        if (!due || *due > player.clock.now())
            faults << QString("at %1 s: %2 did not wake the timer").arg(seconds(), 0, 'f', 3).arg(command);
        sample();
    }

    void run(const QString& step)
    {
        const QStringList words = step.split(' ');
        const QString command = words[0];
        // Waiting, like resume-mode below, returns early: neither is a command that has to wake
        // the timer.
        if (command == "wait")
            return wait(words[1].toInt());
        if (command == "play")
            QTest::mouseClick(form->CmdPlay, Qt::LeftButton);
        else if (command == "pause" || command == "resume")
            QTest::mouseClick(form->CmdPause, Qt::LeftButton);
        else if (command == "stop")
            QTest::mouseClick(form->CmdStop, Qt::LeftButton);
        else if (command == "seek")
            QTest::keyClick(form->Slider1, Qt::Key_PageUp);
        else if (command == "max")
            form->Slider1->setMaximum(words[1].toInt());
        else if (command == "resume-mode")
            return QTest::mouseClick(form->OptRes, Qt::LeftButton);
        else if (command == "error") {
            // The file name is cleared before the signal, so whoever handles the error finds a
            // player with no file.
            player.setFileName(QString());
            emit player.PlaybackError("Playing failed");
        }
        expectWokenAtOnce(step);
    }
};
} // namespace

// Qt Test runs a slot whose name ends in _data first, to fill the rows for the slot without that
// ending. Window tests build a new ScriptedWindow per row, so no clock or position carries over.
class TestPositionSchedule : public QObject {
    Q_OBJECT
private slots:
    void turnOfTheShownSeconds_data();
    void turnOfTheShownSeconds();
    void showsWhatATenMillisecondTickShows_data();
    void showsWhatATenMillisecondTickShows();
    void wakesOncePerShownSecondWhilePlaying();
    void sleepsWhileNothingPlays_data();
    void sleepsWhileNothingPlays();
    void framesDrawnWhileStillKeepNoPixmaps_data();
    void framesDrawnWhileStillKeepNoPixmaps();
    void dragWhilePlayingSeeksOncePerValue();
    void playerThatCannotTellKeepsTheDisplay();
};

void TestPositionSchedule::turnOfTheShownSeconds_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<std::optional<std::chrono::nanoseconds>>("wait");
    // Halves round to the even number, so 0.5 still shows 0 and the turn comes a nanosecond later.
    // From an odd second the half itself turns: 1.5 already shows 2, hence exactly 500 ms from 1.
    QTest::newRow("0: even, still 0 at 0.5") << 0.0 << std::optional(500ms + 1ns);
    QTest::newRow("0.5: even, turns just after") << 0.5 << std::optional<std::chrono::nanoseconds>(1ns);
    QTest::newRow("1: odd, turns at 1.5") << 1.0 << std::optional<std::chrono::nanoseconds>(500ms);
    QTest::newRow("1.25") << 1.25 << std::optional<std::chrono::nanoseconds>(250ms);
    QTest::newRow("2.75: shows 3, turns at 3.5") << 2.75 << std::optional<std::chrono::nanoseconds>(750ms);
    // A position that is not finite has no next turn, so the answer is an empty optional rather
    // than a number.
    QTest::newRow("not a number") << std::nan("") << std::optional<std::chrono::nanoseconds>();
    QTest::newRow("infinite") << HUGE_VAL << std::optional<std::chrono::nanoseconds>();
}

void TestPositionSchedule::turnOfTheShownSeconds()
{
    QFETCH(double, position);
    QFETCH(std::optional<std::chrono::nanoseconds>, wait);
    QCOMPARE(untilShownSecondsTurn(position), wait);
}

void TestPositionSchedule::showsWhatATenMillisecondTickShows_data()
{
    QTest::addColumn<QStringList>("script");
    // Pausing at 2.347 leaves 153 ms until the shown 2 turns, and that remainder has to count from
    // the resume, not from the pause.
    QTest::newRow("play, pause, resume")
        << QStringList{"wait 3", "play", "wait 2347", "pause", "wait 1000", "resume", "wait 2203"};
    QTest::newRow("seek playing and paused")
        << QStringList{"play", "wait 1234", "seek", "wait 405", "pause", "seek", "wait 500", "resume", "wait 700"};
    // 2505 ms ends in a 5 ms step from 2.500, which shows 2, to 2.505, which shows 3.
    QTest::newRow("stop, play again")
        << QStringList{"play", "wait 2505", "stop", "wait 1000", "play", "wait 1301"};
    QTest::newRow("end of the track, stopped after")
        << QStringList{"play", "wait 10000"};
    // 20 s outlasts two tracks of 9 s, so the change to the second track falls inside the wait.
    QTest::newRow("end of the track, the next one plays")
        << QStringList{"resume-mode", "play", "wait 20000"};
    // The slider's range now ends below the position, yet the time text must still turn when 3.5
    // is reached.
    QTest::newRow("Max below the position while playing")
        << QStringList{"play", "wait 2600", "max 1", "wait 1000"};
    QTest::newRow("a playback error") << QStringList{"play", "wait 1700", "error", "wait 1000"};
}

void TestPositionSchedule::showsWhatATenMillisecondTickShows()
{
    QFETCH(QStringList, script);
    ScriptedWindow w;
    w.wait(20);
    for (const QString& step : script)
        w.run(step);
    QVERIFY2(w.faults.isEmpty(), qPrintable(w.faults.join('\n')));
}

void TestPositionSchedule::wakesOncePerShownSecondWhilePlaying()
{
    ScriptedWindow w;
    // A longer track keeps the whole 11 s of playing clear of its end.
    w.player.reportedDuration = 60;
    w.run("play");
    w.wait(1000);
    const auto before = w.ticks.count();
    w.wait(10000);
    // From 1 s to 11 s the shown second turns around 1.5, 2.5 and so on up to 10.5, which makes
    // ten wakes.
    QCOMPARE(w.ticks.count() - before, 10);
    QVERIFY2(w.faults.isEmpty(), qPrintable(w.faults.join('\n')));
}

void TestPositionSchedule::sleepsWhileNothingPlays_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::newRow("nothing open") << QStringList{};
    QTest::newRow("paused") << QStringList{"play", "wait 1500", "pause"};
    QTest::newRow("stopped") << QStringList{"play", "wait 1500", "stop"};
    QTest::newRow("ended") << QStringList{"play", "wait 9500"};
}

void TestPositionSchedule::sleepsWhileNothingPlays()
{
    QFETCH(QStringList, script);
    ScriptedWindow w;
    for (const QString& step : script)
        w.run(step);
    // Lets the ticks that the last command asked for run before counting starts.
    w.wait(20);
    const auto before = w.ticks.count();
    w.wait(5000);
    QCOMPARE(w.ticks.count(), before);
    QVERIFY(!w.form->Timer1->due());
    QVERIFY2(w.faults.isEmpty(), qPrintable(w.faults.join('\n')));
}

void TestPositionSchedule::framesDrawnWhileStillKeepNoPixmaps_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<bool>("kept");
    QTest::newRow("nothing played") << QStringList{} << false;
    QTest::newRow("paused") << QStringList{"play", "wait 1500", "pause"} << false;
    QTest::newRow("playing") << QStringList{"play", "wait 1500"} << true;
}

// Qt's pixmap cache wakes the window's thread 30 s after its first entry: a
// frame drawn while the clock stands gives it back, one drawn while it runs
// keeps what the style cached for the next second's frame.
void TestPositionSchedule::framesDrawnWhileStillKeepNoPixmaps()
{
    QFETCH(QStringList, script);
    QFETCH(bool, kept);
    ScriptedWindow w;
    for (const QString& step : script)
        w.run(step);
    QPixmap drawn(8, 8);
    drawn.fill(Qt::green);
    const QString key = QStringLiteral("a pixmap a style cached");
    // Put in by hand, so the result does not depend on what the current style caches. The cache is
    // shared by the whole process.
    QVERIFY(QPixmapCache::insert(key, drawn));
    w.form->surface->update();
    // Delivers the pending repaint now, without moving the clock.
    QCoreApplication::sendPostedEvents(w.form.get(), QEvent::UpdateRequest);
    QPixmap found;
    QCOMPARE(QPixmapCache::find(key, &found), kept);
    QVERIFY2(w.faults.isEmpty(), qPrintable(w.faults.join('\n')));
}

// Each move seeks once and the tick it wakes puts the slider where the player
// is; after the release the slider follows the player again.
void TestPositionSchedule::dragWhilePlayingSeeksOncePerValue()
{
    ScriptedWindow w;
    w.player.reportedDuration = 60;
    w.run("play");
    w.wait(700);
    // Forgets the calls made by starting playback, so that the drag's own seeks are compared.
    w.player.calls.clear();
    FormsSlider* slider = w.form->Slider1;
    slider->setSliderDown(true);
    QStringList expected;
    for (int second = 10; second <= 40; second += 3) {
        slider->setSliderPosition(second);
        expected << QString("setCurrentPosition(%1)").arg(second);
        w.expectWokenAtOnce(QString("moving to %1").arg(second));
        w.wait(30);
    }
    slider->setSliderDown(false);
    w.wait(2000);
    QVERIFY2(w.faults.isEmpty(), qPrintable(w.faults.join('\n')));
    QCOMPARE(w.player.calls.filter("setCurrentPosition"), expected);
    // The last seek went to 40; 30 ms and then 2000 ms of playing give 42.03, shown as 42.
    QCOMPARE(slider->value(), 42);
}

// As the designed tick did, a failing read leaves the display as it was and is
// tried again a period later.
void TestPositionSchedule::playerThatCannotTellKeepsTheDisplay()
{
    ScriptedWindow w;
    w.run("play");
    w.wait(2300);
    w.player.failing.insert("currentPosition");
    for (int i = 0; i < 100; ++i) {
        w.player.clock.advance(kSample);
        // Not sample(), which asks the player for its position itself and would meet the same
        // failure.
        w.fireDueTicks();
    }
    // Reading failed from 2.3 s to 3.3 s, so the turn to 3 was missed and the 2 stays.
    QCOMPARE(w.form->Slider1->value(), 2);
    QCOMPARE(w.form->TxtTime->text(), QString("0:2"));
    w.player.failing.clear();
    w.wait(10);
    QCOMPARE(w.form->TxtTime->text(), QString("0:3"));
    QVERIFY2(w.faults.isEmpty(), qPrintable(w.faults.join('\n')));
}

QTEST_MAIN(TestPositionSchedule)
#include "test_position_schedule.moc"
