// The volume slider through the real player into a sound server: what the
// user hears gets quieter by the slider's decibels.
#include "platform/forms/forms_slider.h"
#include "platform/table_registry.h"
#include "player/form1.h"
#include "player/engine/gst_media_player.h"
#include "support/audio_fixtures.h"
#include "support/pulse_null_sink.h"
#include "support/recorded_playback.h"
#include "support/recording_platform.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gst/gst.h>

#include <memory>
#include <stdexcept>

class TestAudioOutput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void volumeSliderAttenuates_data();
    void volumeSliderAttenuates();

private:
    ChannelLevels recordWithSliderAt(int v, bool muteClicked);

    std::unique_ptr<AudioFixtures> files_;
    std::unique_ptr<PulseNullSink> pulse_;
    ChannelLevels full_; // the slider at its full end
};

void TestAudioOutput::initTestCase()
{
    files_ = std::make_unique<AudioFixtures>();
    files_->sineWav(QStringLiteral("one.wav"), 1);
    pulse_ = std::make_unique<PulseNullSink>();
    const QString failure = pulse_->start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    full_ = recordWithSliderAt(2500, false);
    QVERIFY2(full_.left > -20 && full_.right > -20, qPrintable(QString::number(full_.left)));
}

ChannelLevels TestAudioOutput::recordWithSliderAt(int v, bool muteClicked)
{
    GstMediaPlayer player(pulse_->pulsesinkDescription());
    RecordingPlatform platform;
    TableRegistry registry;
    Form1 form(player, platform, registry);
    form.Slider3->setValue(v);
    emit form.Slider3->Scroll();
    if (muteClicked)
        form.CmdMute->click();
    if (!platform.messages.isEmpty())
        throw std::runtime_error(platform.messages.constFirst().text.toStdString());
    return recordPlayback(player, *pulse_, files_->path(QStringLiteral("one.wav")));
}

void TestAudioOutput::volumeSliderAttenuates_data()
{
    QTest::addColumn<int>("v");
    QTest::addColumn<bool>("muteClicked");
    QTest::addColumn<double>("changeDb"); // against the slider at full
    QTest::newRow("half way: -12.5 dB") << 1250 << false << -12.5;
    QTest::newRow("at 0: -25 dB") << 0 << false << -25.0;
    QTest::newRow("muted: silent") << 2500 << true << ChannelLevels::kSilentDb;
}

void TestAudioOutput::volumeSliderAttenuates()
{
    QFETCH(int, v);
    QFETCH(bool, muteClicked);
    QFETCH(double, changeDb);
    const ChannelLevels heard = recordWithSliderAt(v, muteClicked);
    if (changeDb == ChannelLevels::kSilentDb) {
        QVERIFY2(heard.left < -90 && heard.right < -90, qPrintable(QString::number(heard.left)));
        return;
    }
    QVERIFY2(qAbs(heard.left - full_.left - changeDb) < 1.0,
             qPrintable(QString::number(heard.left - full_.left)));
    QVERIFY2(qAbs(heard.right - full_.right - changeDb) < 1.0,
             qPrintable(QString::number(heard.right - full_.right)));
}

int main(int argc, char* argv[])
{
    gst_init(&argc, &argv);
    QApplication app(argc, argv);
    TestAudioOutput test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_audio_output.moc"
