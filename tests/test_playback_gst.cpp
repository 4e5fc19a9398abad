// End to end: the window over the real GStreamer player and generated files.
#include "platform/forms_slider.h"
#include "platform/table_registry.h"
#include "player/form1.h"
#include "player/gst_media_player.h"
#include "playlist/playlist_entries.h"
#include "support/audio_fixtures.h"
#include "support/recording_platform.h"
#include "support/scoped_variable.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gst/gst.h>

#include <memory>

namespace {
constexpr int EndTimeoutMs = 20000;

struct RealPlayer {
    explicit RealPlayer(const QStringList& entries, const QString& output = QStringLiteral("fakesink sync=true"))
        : player(output)
    {
        playlist::appendEntries(*form.List1, entries);
        form.show();
    }

    GstMediaPlayer player;
    RecordingPlatform platform;
    TableRegistry registry;
    Form1 form{player, platform, registry};
    QSignalSpy ends{&player, &MediaPlayer::EndOfStream};

    void playFirst()
    {
        form.List1->setCurrentRow(0);
        QTest::mouseClick(form.CmdPlay, Qt::LeftButton);
    }
};
}

class TestPlaybackGst : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void resumeGoesOnWithTheNextEntry();
    void noneStopsAfterTheFirst();
    void noSoundOutputIsToldAndTheClockRuns();

private:
    std::unique_ptr<AudioFixtures> files_;
    QStringList tracks_;
};

void TestPlaybackGst::initTestCase()
{
    files_ = std::make_unique<AudioFixtures>();
    tracks_ = {files_->sineWav("first.wav", 1), files_->sineMp3("second.mp3", 1)};
}

void TestPlaybackGst::resumeGoesOnWithTheNextEntry()
{
    RealPlayer f(tracks_);
    f.form.OptRes->setChecked(true);
    f.playFirst();
    QCOMPARE(f.form.Text1->text(), tracks_[0]);
    QCOMPARE(f.form.Slider1->maximum(), 1);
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

// No sound server and no device: the system's output falls back to a fake one.
void TestPlaybackGst::noSoundOutputIsToldAndTheClockRuns()
{
    if (QFile::exists(QStringLiteral("/dev/snd")))
        QSKIP("this machine has a sound device");
    const ScopedVariable noServer("PULSE_SERVER", "unix:" + QFile::encodeName(files_->path(QStringLiteral("none"))));
    RealPlayer f(tracks_, QStringLiteral("autoaudiosink"));
    f.playFirst();
    QTRY_COMPARE_WITH_TIMEOUT(f.platform.messages.size(), 1, EndTimeoutMs);
    QVERIFY2(f.platform.messages[0].text.startsWith(QLatin1String("No sound output is available: ")),
             qPrintable(f.platform.messages[0].text));
    QVERIFY(f.platform.messages[0].text.size() > 32);
    QCOMPARE(f.platform.messages[0].style, 48);
    QCOMPARE(f.platform.messages[0].title, QString("Error"));
    QTRY_COMPARE_WITH_TIMEOUT(f.form.TxtTime->text(), QString("0:1"), EndTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(f.ends.count(), 1, EndTimeoutMs);
    QCOMPARE(f.platform.messages.size(), 1);
}

int main(int argc, char* argv[])
{
    gst_init(&argc, &argv);
    QApplication app(argc, argv);
    TestPlaybackGst test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_playback_gst.moc"
