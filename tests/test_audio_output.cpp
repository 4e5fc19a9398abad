// What the user hears through the real player into a sound server: the volume
// slider's decibels, and the volume and mute on every stream the player makes,
// whatever the server remembers of the streams before.
#include "platform/forms/forms_slider.h"
#include "player/form1.h"
#include "player/engine/gst_media_player.h"
#include "support/audio_fixtures.h"
#include "support/pulse_null_sink.h"
#include "support/real_player_window.h"
#include "support/recorded_playback.h"
#include "support/scoped_variable.h"
#include "support/watchdog.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <gst/gst.h>

#include <memory>
#include <stdexcept>

namespace {
constexpr int kEndTimeoutMs = 20000;
constexpr double kSilent = ChannelLevels::kSilentDb;

// Each row is run on a server that forgets streams, then on one that remembers them.
QTestData& memoryRow(const char* name, bool remembered)
{
    return QTest::addRow("%s%s", name, remembered ? ", remembered" : "") << remembered;
}

// The window over the real player into the null sink.
struct WindowOnSink : RealPlayerWindow {
    WindowOnSink(const PulseNullSink& sink, const QStringList& entries)
        : RealPlayerWindow(sink.pulsesinkDescription(), entries)
    {
    }
    void setVolumeSlider(int v)
    {
        form.Slider3->setValue(v);
        emit form.Slider3->Scroll();
    }
    // "play N" (entry N, heard for a moment), "stop", "mute" (a press of Mute), "resume" (the option).
    void act(const QString& step)
    {
        if (step.startsWith(QLatin1String("play "))) {
            form.List1->setCurrentRow(step.mid(5).toInt());
            form.CmdPlay->click();
            QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() >= 0.2, kEndTimeoutMs);
        } else if (step == QLatin1String("stop")) {
            form.CmdStop->click();
        } else if (step == QLatin1String("mute")) {
            form.CmdMute->click();
        } else {
            form.OptRes->setChecked(true);
        }
        if (!platform.messages.isEmpty())
            throw std::runtime_error(platform.messages.constFirst().text.toStdString());
    }
};
}

class TestAudioOutput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void volumeSliderAttenuates_data();
    void volumeSliderAttenuates();
    void windowLevelsOnEveryTrack_data();
    void windowLevelsOnEveryTrack();
    void playerLevelsOnEveryStream_data();
    void playerLevelsOnEveryStream();
    void mixerLevelsBecomeThePlayers();
    void stoppedSoundServerHoldsNoCall();
    void soundServerGoneStopsPlayback_data();
    void soundServerGoneStopsPlayback();

private:
    ChannelLevels recordWithSliderAt(int v, bool muteClicked);
    void useServerMemory(bool remembered);
    void verifyHeard(const ChannelLevels& heard, double changeDb);

    std::unique_ptr<AudioFixtures> files_;
    std::unique_ptr<PulseNullSink> pulse_;
    ChannelLevels full_; // the slider at its full end
};

void TestAudioOutput::initTestCase()
{
    files_ = std::make_unique<AudioFixtures>();
    files_->sineWav(QStringLiteral("one.wav"), 1);
    files_->sineWav(QStringLiteral("other.wav"), 1);
    files_->sineWav(QStringLiteral("two.wav"), 2);
    files_->sineWav(QStringLiteral("three.wav"), 3);
    files_->sineWav(QStringLiteral("long.wav"), 30);
    pulse_ = std::make_unique<PulseNullSink>();
    const QString failure = pulse_->start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    full_ = recordWithSliderAt(2500, false);
    QVERIFY2(full_.left > -20 && full_.right > -20, qPrintable(QString::number(full_.left)));
}

void TestAudioOutput::cleanup()
{
    pulse_->rememberStreams(false);
}

// A server that remembers holds other levels than the row's, as an earlier
// run can leave them: -20 dB and muted, set in the mixer.
void TestAudioOutput::useServerMemory(bool remembered)
{
    if (!remembered)
        return;
    pulse_->rememberStreams(true);
    GstMediaPlayer earlier(pulse_->pulsesinkDescription());
    earlier.setFileName(files_->path(QStringLiteral("two.wav")));
    earlier.play();
    QTRY_VERIFY_WITH_TIMEOUT(earlier.currentPosition() >= 0.1, kEndTimeoutMs);
    pulse_->setStreamLevels(QStringLiteral("0.1"), true);
}

ChannelLevels TestAudioOutput::recordWithSliderAt(int v, bool muteClicked)
{
    WindowOnSink window(*pulse_, {});
    window.setVolumeSlider(v);
    if (muteClicked)
        window.act(QStringLiteral("mute"));
    return recordPlayback(window.player, *pulse_, files_->path(QStringLiteral("one.wav")));
}

// Silent when changeDb is kSilent, else changeDb against the slider at full.
void TestAudioOutput::verifyHeard(const ChannelLevels& heard, double changeDb)
{
    if (changeDb == kSilent) {
        QVERIFY2(heard.left < -90 && heard.right < -90, qPrintable(QString::number(heard.left)));
        return;
    }
    QVERIFY2(qAbs(heard.left - full_.left - changeDb) < 1.0, qPrintable(QString::number(heard.left - full_.left)));
    QVERIFY2(qAbs(heard.right - full_.right - changeDb) < 1.0,
             qPrintable(QString::number(heard.right - full_.right)));
}

void TestAudioOutput::volumeSliderAttenuates_data()
{
    QTest::addColumn<int>("v");
    QTest::addColumn<bool>("muteClicked");
    QTest::addColumn<double>("changeDb"); // against the slider at full
    QTest::newRow("half way: -12.5 dB") << 1250 << false << -12.5;
    QTest::newRow("at 0: -25 dB") << 0 << false << -25.0;
    QTest::newRow("muted: silent") << 2500 << true << kSilent;
}

void TestAudioOutput::volumeSliderAttenuates()
{
    QFETCH(int, v);
    QFETCH(bool, muteClicked);
    QFETCH(double, changeDb);
    verifyHeard(recordWithSliderAt(v, muteClicked), changeDb);
}

// The slider at half way (-12.5 dB). What is recorded runs from the first
// heard step until as many tracks have ended as the row says.
void TestAudioOutput::windowLevelsOnEveryTrack_data()
{
    QTest::addColumn<bool>("remembered");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("heard");
    QTest::addColumn<int>("tracks");
    QTest::addColumn<double>("changeDb");
    for (const bool remembered : {false, true}) {
        memoryRow("another entry", remembered) << QStringList{"play 0"} << QStringList{"play 1"} << 1 << -12.5;
        memoryRow("the same entry again", remembered)
            << QStringList{"play 0"} << QStringList{"play 0"} << 1 << -12.5;
        memoryRow("stop, then play", remembered)
            << QStringList{"play 0", "stop"} << QStringList{"play 0"} << 1 << -12.5;
        memoryRow("Resume goes on to the next entry", remembered)
            << QStringList{"resume"} << QStringList{"play 0"} << 2 << -12.5;
        memoryRow("muted across a track change", remembered)
            << QStringList{"mute", "play 0"} << QStringList{"play 1"} << 1 << kSilent;
        memoryRow("muted across a track change, then one press of Mute", remembered)
            << QStringList{"mute", "play 0", "play 1"} << QStringList{"mute"} << 1 << -12.5;
    }
}

void TestAudioOutput::windowLevelsOnEveryTrack()
{
    QFETCH(bool, remembered);
    QFETCH(QStringList, before);
    QFETCH(QStringList, heard);
    QFETCH(int, tracks);
    QFETCH(double, changeDb);
    useServerMemory(remembered);
    WindowOnSink window(*pulse_, {files_->path(QStringLiteral("one.wav")), files_->path(QStringLiteral("other.wav"))});
    window.setVolumeSlider(1250);
    for (const QString& step : before)
        window.act(step);
    const int endsBefore = int(window.ends.count());
    const ChannelLevels levels = recordWhile(*pulse_, [&] {
        for (const QString& step : heard)
            window.act(step);
        QTRY_COMPARE_WITH_TIMEOUT(int(window.ends.count()), endsBefore + tracks, kEndTimeoutMs);
    });
    verifyHeard(levels, changeDb);
}

// Steps only the player has (the window opens the file again on every Play):
// a stopped file played, or moved and then played. The volume is -12.5 dB;
// the file plays from the last step to its end.
void TestAudioOutput::playerLevelsOnEveryStream_data()
{
    QTest::addColumn<bool>("remembered");
    QTest::addColumn<bool>("muted");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<double>("changeDb");
    for (const bool remembered : {false, true}) {
        memoryRow("stopped, then played", remembered) << false << QStringList{"play", "stop"} << -12.5;
        memoryRow("moved while stopped, then played", remembered)
            << false << QStringList{"play", "stop", "move"} << -12.5;
        memoryRow("muted, stopped, then played", remembered) << true << QStringList{"play", "stop"} << kSilent;
    }
}

void TestAudioOutput::playerLevelsOnEveryStream()
{
    QFETCH(bool, remembered);
    QFETCH(bool, muted);
    QFETCH(QStringList, steps);
    QFETCH(double, changeDb);
    useServerMemory(remembered);
    GstMediaPlayer player(pulse_->pulsesinkDescription());
    player.setVolume(-1250);
    player.setMute(muted);
    player.setFileName(files_->path(QStringLiteral("one.wav")));
    for (const QString& step : steps) {
        if (step == QLatin1String("play")) {
            player.play();
            QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() >= 0.2, kEndTimeoutMs);
        } else if (step == QLatin1String("stop")) {
            player.stop();
        } else {
            player.setCurrentPosition(0);
        }
    }
    verifyHeard(recordOpenPlayback(player, *pulse_), changeDb);
    QCOMPARE(player.volume(), -1250);
    QCOMPARE(player.mute(), muted);
}

// The desktop's mixer sets the player's stream: the player says so, and its
// next file plays as the mixer left it until the player is told otherwise.
void TestAudioOutput::mixerLevelsBecomeThePlayers()
{
    GstMediaPlayer player(pulse_->pulsesinkDescription());
    player.setVolume(-1250);
    QSignalSpy volumeTold(&player, &MediaPlayer::volumeChangedOutside);
    QSignalSpy muteTold(&player, &MediaPlayer::muteChangedOutside);
    player.setFileName(files_->path(QStringLiteral("two.wav")));
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() >= 0.2, kEndTimeoutMs);
    pulse_->setStreamLevels(QStringLiteral("0.1"), true); // -20 dB
    QTRY_VERIFY_WITH_TIMEOUT(player.mute(), kEndTimeoutMs);
    QVERIFY2(qAbs(player.volume() + 2000) <= 2, qPrintable(QString::number(player.volume())));
    QCOMPARE(muteTold.count(), 1);
    QVERIFY(!volumeTold.isEmpty());
    QCOMPARE(volumeTold.last().first().toInt(), player.volume());

    verifyHeard(recordPlayback(player, *pulse_, files_->path(QStringLiteral("one.wav"))), kSilent);
    QVERIFY(player.mute());
    QVERIFY2(qAbs(player.volume() + 2000) <= 2, qPrintable(QString::number(player.volume())));
    player.setMute(false);
    verifyHeard(recordOpenPlayback(player, *pulse_), -20.0);
}

// A sound server that stops answering holds none of the window's calls; what
// was set meanwhile is heard once it answers again, and playback goes on.
void TestAudioOutput::stoppedSoundServerHoldsNoCall()
{
    GstMediaPlayer player(pulse_->pulsesinkDescription());
    player.setFileName(files_->path(QStringLiteral("long.wav")));
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() >= 0.2, kEndTimeoutMs);
    pulse_->freeze();
    // A failing check must not leave the server stopped for the tests after it.
    const auto thawOnTheWayOut = qScopeGuard([this] { pulse_->thaw(); });
    Watchdog watchdog(std::chrono::seconds(20), [this] { pulse_->thaw(); });
    player.setMute(true);
    player.pause();
    player.play();
    player.setVolume(-2000);
    // The engine's thread meets the stopped server meanwhile.
    QTest::qWait(300);
    QCOMPARE(player.volume(), -2000);
    QVERIFY(player.mute());
    player.currentPosition();
    player.setMute(false);
    player.pause();
    player.play();
    QTest::qWait(300);
    QVERIFY2(!watchdog.finish(), "a call waited for the stopped sound server");
    pulse_->thaw();

    const double from = player.currentPosition();
    QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() >= from + 0.2, kEndTimeoutMs);
    QCOMPARE(player.state(), MediaPlayer::State::Playing);
    QCOMPARE(player.volume(), -2000);
    verifyHeard(recordPlayback(player, *pulse_, files_->path(QStringLiteral("one.wav"))), -20.0);
}

// Whether the server goes before the file starts or while it plays, and
// whether the sink is named or the desktop's choice: what plays stops, the
// user is told once in plain words, and Play is heard once the server is back.
void TestAudioOutput::soundServerGoneStopsPlayback_data()
{
    QTest::addColumn<bool>("whilePlaying");
    QTest::addColumn<bool>("desktopsChoice");
    QTest::addColumn<QString>("told");
    const QString lost = QStringLiteral("stopped: the sound output was lost");
    const QString none = QStringLiteral("cannot be heard: no sound output could be opened");
    QTest::newRow("lost while playing") << true << false << lost;
    QTest::newRow("lost while playing, the desktop's choice") << true << true << lost;
    QTest::newRow("none at the start") << false << false << none;
    QTest::newRow("none at the start, the desktop's choice") << false << true << none;
}

void TestAudioOutput::soundServerGoneStopsPlayback()
{
    QFETCH(bool, whilePlaying);
    QFETCH(bool, desktopsChoice);
    QFETCH(QString, told);
    if (desktopsChoice && QFile::exists(QStringLiteral("/dev/snd")))
        QSKIP("this machine has a sound device for the desktop's choice to fall back to");
    // autoaudiosink finds the server the way the desktop's programs do.
    const ScopedVariable server("PULSE_SERVER", pulse_->server().toUtf8());
    bool stopped = false;
    const auto startOnTheWayOut = qScopeGuard([&] {
        if (stopped)
            pulse_->start();
    });
    const QString file = files_->path(QStringLiteral("three.wav"));
    RealPlayerWindow window(desktopsChoice ? QStringLiteral("autoaudiosink") : pulse_->pulsesinkDescription(), {file});
    window.form.List1->setCurrentRow(0);
    if (!whilePlaying) {
        pulse_->stop();
        stopped = true;
    }
    window.form.CmdPlay->click();
    if (whilePlaying) {
        QTRY_VERIFY_WITH_TIMEOUT(window.player.currentPosition() >= 0.2, kEndTimeoutMs);
        pulse_->stop();
        stopped = true;
    }
    QTRY_COMPARE_WITH_TIMEOUT(window.platform.messages.size(), 1, kEndTimeoutMs);
    const QString text = window.platform.messages.constFirst().text;
    QVERIFY2(text.contains(told) && text.contains(QStringLiteral("\"%1\"").arg(file))
                 && text.endsWith(QStringLiteral("then press Play.")),
             qPrintable(text));
    QCOMPARE(window.player.state(), MediaPlayer::State::Stopped);
    QVERIFY(!window.player.isClockRunning());
    QCOMPARE(window.form.List1->count(), 1);

    QCOMPARE(pulse_->start(), QString());
    stopped = false;
    const ChannelLevels heard = recordWhile(*pulse_, [&] {
        window.form.CmdPlay->click();
        QTRY_COMPARE_WITH_TIMEOUT(int(window.ends.count()), 1, kEndTimeoutMs);
    });
    verifyHeard(heard, 0.0);
    QCOMPARE(window.platform.messages.size(), 1);
}

int main(int argc, char* argv[])
{
    gst_init(&argc, &argv);
    QApplication app(argc, argv);
    TestAudioOutput test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_audio_output.moc"
