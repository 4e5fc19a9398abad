// End to end: the window over the real GStreamer player and generated files.
#include "platform/forms/forms_slider.h"
#include "platform/forms/forms_text_box.h"
#include "player/form1.h"
#include "player/engine/gst_media_player.h"
#include "support/audio_fixtures.h"
#include "support/damaged_audio.h"
#include "support/real_player_window.h"
#include "support/recording_platform.h"
#include "support/scoped_variable.h"
#include "support/scripted_elements.h"
#include "support/stalling_mount.h"
#include "support/watchdog.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <gst/gst.h>

#include <memory>

namespace {
// Upper bound for the waits below. Each returns as soon as its condition holds, so only a failing
// check takes the full 20 seconds.
constexpr int EndTimeoutMs = 20000;
// With sync=true the sink holds each buffer until its time on the pipeline clock, so a one-second
// file takes about a second. Without it the file would rush through, and the checks on position
// and time box could miss their moment.
const QString kRealTime = QStringLiteral("fakesink sync=true");

struct RealPlayer : RealPlayerWindow {
    explicit RealPlayer(const QStringList& entries, const QString& sinkDescription = kRealTime)
        : RealPlayerWindow(sinkDescription, entries)
    {
        form.show();
    }
    void playFirst()
    {
        form.List1->setCurrentRow(0);
        QTest::mouseClick(form.CmdPlay, Qt::LeftButton);
    }
    // What the user does, by name: "play", "pause" (Pause or Resume), "stop", "move" (to the end).
    void act(const QString& command)
    {
        if (command == QLatin1String("play")) {
            playFirst();
        } else if (command == QLatin1String("pause")) {
            QTest::mouseClick(form.CmdPause, Qt::LeftButton);
        } else if (command == QLatin1String("stop")) {
            QTest::mouseClick(form.CmdStop, Qt::LeftButton);
        } else {
            form.Slider1->setFocus();
            QTest::keyClick(form.Slider1, Qt::Key_End);
        }
    }
    QString pauseState() const
    {
        return (form.CmdPause->isEnabled() ? QStringLiteral("enabled ") : QStringLiteral("disabled "))
            + form.CmdPause->text();
    }
    // Takes Slider1's handle and lets it go at share of the groove, all within
    // one turn of the event loop: before any answer of the player can come.
    void dragPositionTo(double share)
    {
        FormsSlider& slider = *form.Slider1;
        const QStyleOptionSlider option = optionOf(slider);
        const auto area = [&](QStyle::SubControl part) {
            return slider.style()->subControlRect(QStyle::CC_Slider, &option, part, &slider);
        };
        const QPoint from = area(QStyle::SC_SliderHandle).center();
        const QRect groove = area(QStyle::SC_SliderGroove);
        const QPoint to(groove.left() + int(share * groove.width()), from.y());
        send(slider, QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(slider, QEvent::MouseMove, to, Qt::LeftButton);
        send(slider, QEvent::MouseButtonRelease, to, Qt::NoButton);
    }

private:
    static QStyleOptionSlider optionOf(const QSlider& slider)
    {
        QStyleOptionSlider option;
        option.initFrom(&slider);
        option.subControls = QStyle::SC_All;
        option.orientation = slider.orientation();
        option.minimum = slider.minimum();
        option.maximum = slider.maximum();
        option.sliderPosition = slider.sliderPosition();
        option.sliderValue = slider.value();
        option.singleStep = slider.singleStep();
        option.pageStep = slider.pageStep();
        option.upsideDown = slider.invertedAppearance();
        return option;
    }
    static void send(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
};
}

class TestPlaybackGst : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void resumeGoesOnWithTheNextEntry();
    void resumeRangeIsTheLengthOfTheTrackPlaying();
    void refusedNextTrackIsTold_data();
    void refusedNextTrackIsTold();
    void stopRightAfterPlayLeavesASoundRange();
    void dragBegunBeforeTheLengthSeeksInItsTerms();
    void noneStopsAfterTheFirst();
    void refusalIsToldAndTheWindowStaysSound_data();
    void refusalIsToldAndTheWindowStaysSound();
    void noSoundOutputIsToldAndNothingRuns();
    void trackOnAHungShareWaitsForNothing();

private:
    // Filled once in initTestCase and shared by the tests, which only read the paths.
    std::unique_ptr<AudioFixtures> files_;
    QStringList tracks_;
};

void TestPlaybackGst::initTestCase()
{
    // Has to come before any window whose sink description names noseek or refuseonce.
    registerScriptedElements();
    files_ = std::make_unique<AudioFixtures>();
    tracks_ = {files_->sineWav("first.wav", 1), files_->sineMp3("second.mp3", 1)};
    // Kept out of tracks_. Four seconds leave time to play past the first second, run a command
    // and still see playback advance.
    files_->sineWav("long.wav", 4);
}

// Joined or opened anew, each track brings its own length to the slider.
void TestPlaybackGst::resumeRangeIsTheLengthOfTheTrackPlaying()
{
    const QStringList entries{files_->sineWav("three.wav", 3), files_->sineMp3("five.mp3", 5),
                              files_->sineWav("four.wav", 4)};
    RealPlayer f(entries);
    f.form.OptRes->setChecked(true);
    f.playFirst();
    QTRY_COMPARE_WITH_TIMEOUT(f.form.Slider1->maximum(), 3, EndTimeoutMs);
    for (int track = 1; track < entries.size(); ++track) {
        QTRY_COMPARE_WITH_TIMEOUT(f.ends.count(), track, EndTimeoutMs);
        QCOMPARE(f.form.Text1->text(), entries[track]);
        QTRY_COMPARE_WITH_TIMEOUT(f.form.Slider1->maximum(), track == 1 ? 5 : 4, EndTimeoutMs);
        QCOMPARE(f.ends.count(), track);
    }
    QVERIFY(f.platform.messages.isEmpty());
}

void TestPlaybackGst::refusedNextTrackIsTold_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("entry");
    QTest::newRow("Resume into a missing file") << "OptRes" << "gone.mp3";
    QTest::newRow("Resume into words named .mp3") << "OptRes" << "words.mp3";
    QTest::newRow("Random picks words named .mp3") << "OptRND" << "words.mp3";
    // Every read of the process's own memory at offset 0 fails with EIO.
    QTest::newRow("Resume into reads that fail") << "OptRes" << "failing reads.mp3";
    for (const DamagedFile& damaged : damagedFiles(*files_, tracks_[0]))
        QTest::newRow(qPrintable(QStringLiteral("Resume into %1").arg(QLatin1String(damaged.what))))
            << "OptRes" << QFileInfo(damaged.path).fileName();
}

// The end of the first track goes on with a file the player will not open:
// the user is told which and why, and the entry stays selected. Played by the
// user, the same file is skipped without a word.
void TestPlaybackGst::refusedNextTrackIsTold()
{
    QFETCH(QString, mode);
    QFETCH(QString, entry);
    files_->bytes(QStringLiteral("words.mp3"), "Just some words, not a sound among them.\n");
    QFile::link(QStringLiteral("/proc/self/mem"), files_->path(QStringLiteral("failing reads.mp3")));
    const QString next = files_->path(entry);
    RealPlayer f({tracks_[0], next});
    QSignalSpy refusals(&f.player, &MediaPlayer::openRefused);
    f.form.findChild<QRadioButton*>(mode)->setChecked(true);
    f.platform.randomNumbers = {0.5f};
    f.playFirst();
    QTRY_COMPARE_WITH_TIMEOUT(f.platform.messages.size(), 1, EndTimeoutMs);
    const RecordingPlatform::Message message = f.platform.messages[0];
    QVERIFY2(message.text.startsWith(QLatin1String("Could not play the next track: ")), qPrintable(message.text));
    QVERIFY2(message.text.count(next) == 1, qPrintable(message.text));
    QCOMPARE(message.style, 48);
    QCOMPARE(message.title, QString("Error"));
    QCOMPARE(f.form.List1->currentRow(), 1);
    QCOMPARE(f.form.Text1->text(), next);
    QVERIFY(f.player.fileName().isEmpty());
    QTest::mouseClick(f.form.CmdPlay, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(refusals.count(), 2, EndTimeoutMs);
    QCOMPARE(f.platform.messages.size(), 1);
}

// The length is not known as Play returns: a Stop before it comes must not
// leave the slider pinned at 0 to 0, and the next Play shows the length.
void TestPlaybackGst::stopRightAfterPlayLeavesASoundRange()
{
    RealPlayer f({files_->path("long.wav")});
    f.playFirst();
    f.act("stop");
    QCOMPARE(f.form.Slider1->maximum(), 10);
    f.playFirst();
    QTRY_COMPARE_WITH_TIMEOUT(f.form.Slider1->maximum(), 4, EndTimeoutMs);
    f.act("stop");
    QCOMPARE(f.form.Slider1->maximum(), 4);
    QCOMPARE(f.form.Slider1->value(), 0);
}

// Taken at once after Play, the slider still has the range before (0 to 10);
// let go at three quarters, playback goes on from three quarters of the track.
void TestPlaybackGst::dragBegunBeforeTheLengthSeeksInItsTerms()
{
    RealPlayer f({files_->sineWav("thirty.wav", 30)});
    f.playFirst();
    f.dragPositionTo(0.75);
    QTRY_COMPARE_WITH_TIMEOUT(f.form.Slider1->maximum(), 30, EndTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(f.player.currentPosition() >= 18, EndTimeoutMs / 4);
    QVERIFY2(f.player.currentPosition() < 28, qPrintable(QString::number(f.player.currentPosition())));
    QTRY_VERIFY(f.form.Slider1->value() >= 18);
    QVERIFY(f.platform.messages.isEmpty());
}

void TestPlaybackGst::resumeGoesOnWithTheNextEntry()
{
    RealPlayer f(tracks_);
    f.form.OptRes->setChecked(true);
    f.playFirst();
    QCOMPARE(f.form.Text1->text(), tracks_[0]);
    QTRY_COMPARE(f.form.Slider1->maximum(), 1);
    QVERIFY(f.form.CmdPause->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(f.ends.count(), 1, EndTimeoutMs);
    QCOMPARE(f.form.List1->currentRow(), 1);
    QVERIFY(f.form.List1->item(1)->isSelected());
    QCOMPARE(f.form.Text1->text(), tracks_[1]);
    QTRY_VERIFY_WITH_TIMEOUT(f.player.currentPosition() > 0.2, EndTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(f.ends.count(), 2, EndTimeoutMs);
    // Past the last entry: stopped, the window as it was.
    QCOMPARE(f.form.List1->currentRow(), 1);
    QCOMPARE(f.form.Text1->text(), tracks_[1]);
    QCOMPARE(f.player.currentPosition(), 0.0);
    QVERIFY(f.platform.messages.isEmpty());
}

void TestPlaybackGst::noneStopsAfterTheFirst()
{
    RealPlayer f(tracks_);
    f.playFirst();
    // The tick follows playback: past half a second the box reads 0:1.
    QTRY_COMPARE_WITH_TIMEOUT(f.form.TxtTime->text(), QString("0:1"), EndTimeoutMs);
    // Proves that 0:1 was read during playback and not left over from its end.
    QCOMPARE(f.ends.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(f.ends.count(), 1, EndTimeoutMs);
    QCOMPARE(f.player.currentPosition(), 0.0);
    QTest::qWait(1500); // long enough for a second track to have ended
    QCOMPARE(f.ends.count(), 1);
    QCOMPARE(f.form.List1->currentRow(), 0);
    QCOMPARE(f.form.Text1->text(), tracks_[0]);
    QCOMPARE(f.form.TxtTime->text(), QString("0:0"));
    QVERIFY(f.platform.messages.isEmpty());
}

// Each refused player call, over the real player. The call returns at once;
// a refused state change then closes the file and is told, so Play must open
// it again. A refused rest falls back to a full stop, and a refused move in a
// stream that cannot move leaves playback going on: neither says a word.
void TestPlaybackGst::refusalIsToldAndTheWindowStaysSound_data()
{
    QTest::addColumn<bool>("unseekable");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("refused"); // -1: no state change is refused
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("told");
    QTest::addColumn<QString>("pauseAfter");
    QTest::addColumn<bool>("entryShown");
    QTest::addColumn<bool>("closes");
    QTest::newRow("pause") << false << QStringList{"play"} << int(GST_STATE_CHANGE_PLAYING_TO_PAUSED) << "pause"
                           << true << "enabled Resume" << true << true;
    QTest::newRow("resume") << false << QStringList{"play", "pause"} << int(GST_STATE_CHANGE_PAUSED_TO_PLAYING)
                            << "pause" << true << "enabled Pause" << true << true;
    QTest::newRow("stop") << false << QStringList{"play"} << int(GST_STATE_CHANGE_PAUSED_TO_READY) << "stop"
                          << false << "disabled Pause" << false << false;
    QTest::newRow("move while stopped") << false << QStringList{"play", "stop"}
                                        << int(GST_STATE_CHANGE_READY_TO_PAUSED) << "move" << true
                                        << "disabled Pause" << false << true;
    QTest::newRow("move in a stream that cannot move")
        << true << QStringList{"play"} << -1 << "move" << false << "enabled Pause" << true << false;
}

void TestPlaybackGst::refusalIsToldAndTheWindowStaysSound()
{
    QFETCH(bool, unseekable);
    QFETCH(QStringList, before);
    QFETCH(int, refused);
    QFETCH(QString, command);
    QFETCH(bool, told);
    QFETCH(QString, pauseAfter);
    QFETCH(bool, entryShown);
    QFETCH(bool, closes);
    const QString entry = files_->path("long.wav");
    RealPlayer f({entry}, (unseekable ? QStringLiteral("noseek ! ") : QStringLiteral("refuseonce ! ")) + kRealTime);
    for (const QString& step : before) {
        f.act(step);
        // Opened, so the slider has the track's range.
        QTRY_VERIFY_WITH_TIMEOUT(f.player.isOpened(), EndTimeoutMs);
    }
    // Played far enough to show on the slider, so a reset can be seen.
    if (before.last() == QLatin1String("play"))
        QTRY_VERIFY_WITH_TIMEOUT(f.form.Slider1->value() >= 1, EndTimeoutMs);
    if (refused >= 0)
        refuseNext(GstStateChange(refused));
    f.act(command);

    if (told) {
        QTRY_COMPARE_WITH_TIMEOUT(f.platform.messages.size(), 1, EndTimeoutMs);
        const RecordingPlatform::Message message = f.platform.messages[0];
        // GStreamer's own wording of a refused state change, after the file's name.
        const QString opening = QStringLiteral("Playing \"%1\" failed: ").arg(entry);
        QVERIFY2(message.text.startsWith(opening), qPrintable(message.text));
        QVERIFY2(message.text.mid(opening.size()).contains("state change failed"), qPrintable(message.text));
        QCOMPARE(message.style, 48);
        QCOMPARE(message.title, QString("Error"));
    } else if (refused >= 0) {
        QTRY_VERIFY_WITH_TIMEOUT(!isRefusalArmed(), EndTimeoutMs);
    } else {
        // The refused move gives the place asked for up again.
        QTRY_VERIFY_WITH_TIMEOUT(f.player.currentPosition() < 4.0, EndTimeoutMs);
    }
    QCOMPARE(f.pauseState(), pauseAfter);
    QCOMPARE(f.form.Text1->text(), entryShown ? entry : QString());
    if (command == QLatin1String("stop"))
        QCOMPARE(f.form.Slider1->value(), 0);
    QCOMPARE(f.player.fileName().isEmpty(), closes);
    if (closes || command == QLatin1String("stop"))
        f.playFirst();
    const double from = f.player.currentPosition();
    QTRY_VERIFY_WITH_TIMEOUT(f.player.currentPosition() >= from + 0.2, EndTimeoutMs);
    QCOMPARE(f.platform.messages.size(), told ? 1 : 0);
}

// Play on a share whose reads hang: the window is back at once, Pause is
// offered, and once the read goes through the track plays with its length on
// the slider and ends as any other.
void TestPlaybackGst::trackOnAHungShareWaitsForNothing()
{
    StallingMount mount(QFileInfo(tracks_[0]).absolutePath());
    if (!mount.failure().isEmpty())
        QSKIP(qPrintable(mount.failure()));
    const QString entry = mount.pathOf(QFileInfo(tracks_[0]).fileName());
    RealPlayer f({entry});
    mount.stall();
    Watchdog watchdog(std::chrono::seconds(20), [&mount] { mount.release(); });
    f.playFirst();
    QCOMPARE(f.form.Text1->text(), entry);
    QCOMPARE(f.pauseState(), QString("enabled Pause"));
    QTRY_VERIFY(mount.heldReads() > 0);
    // The window goes on: a click is taken while the read is held.
    QTest::mouseClick(f.form.OptRes, Qt::LeftButton);
    QVERIFY(f.form.OptRes->isChecked());
    QVERIFY2(!watchdog.finish(), "the window waited for the held read");
    mount.release();
    QTRY_COMPARE_WITH_TIMEOUT(f.form.Slider1->maximum(), 1, EndTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(f.ends.count(), 1, EndTimeoutMs);
    QVERIFY(f.platform.messages.isEmpty());
}

// No sound server and no device: nothing plays over silence, and the window says so.
void TestPlaybackGst::noSoundOutputIsToldAndNothingRuns()
{
    if (QFile::exists(QStringLiteral("/dev/snd")))
        QSKIP("this machine has a sound device");
    const ScopedVariable noServer("PULSE_SERVER", "unix:" + QFile::encodeName(files_->path(QStringLiteral("none"))));
    RealPlayer f(tracks_, QStringLiteral("autoaudiosink"));
    f.playFirst();
    QTRY_COMPARE_WITH_TIMEOUT(f.platform.messages.size(), 1, EndTimeoutMs);
    QVERIFY2(f.platform.messages[0].text.contains(QLatin1String("no sound output could be opened")),
             qPrintable(f.platform.messages[0].text));
    QCOMPARE(f.platform.messages[0].style, 48);
    QCOMPARE(f.platform.messages[0].title, QString("Error"));
    QCOMPARE(f.player.state(), MediaPlayer::State::Stopped);
    QVERIFY(!f.player.isClockRunning());
    QCOMPARE(f.ends.count(), 0);
}

int main(int argc, char* argv[])
{
    // Comes first because initTestCase registers elements. It also removes GStreamer's own options
    // from the arguments, leaving the rest to Qt and the test runner.
    gst_init(&argc, &argv);
    QApplication app(argc, argv);
    TestPlaybackGst test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_playback_gst.moc"
