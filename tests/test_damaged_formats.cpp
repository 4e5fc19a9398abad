#include "player/engine/gst_media_player.h"
#include "support/audio_fixtures.h"
#include "support/damaged_audio.h"
#include "support/patient_player.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <gst/gst.h>

#include <memory>

namespace {

const QString kAsFastAsPossible = QStringLiteral("fakesink sync=false");

} // namespace

class TestDamagedFormats : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void damagedFileIsRefusedWithReason_data();
    void damagedFileIsRefusedWithReason();

private:
    std::unique_ptr<AudioFixtures> files_;
    QString wav_;
};

void TestDamagedFormats::initTestCase()
{
    files_ = std::make_unique<AudioFixtures>();
    wav_ = files_->sineWav(QStringLiteral("sine.wav"), 2);
}

void TestDamagedFormats::damagedFileIsRefusedWithReason_data()
{
    QTest::addColumn<QString>("file");
    for (const DamagedFile& damaged : damagedFiles(*files_, wav_))
        QTest::newRow(damaged.what) << damaged.path;
}

// Told with a reason, and closed: nothing waits for a preroll that never ends.
void TestDamagedFormats::damagedFileIsRefusedWithReason()
{
    QFETCH(QString, file);
    PatientPlayer player(kAsFastAsPossible);
    QSignalSpy errors(&player, &MediaPlayer::PlaybackError);
    QString refusal;
    try {
        player.setFileName(file);
    } catch (const MediaPlayerError& error) {
        refusal = error.message();
    }
    QVERIFY2(!refusal.isEmpty(), "not refused");
    QVERIFY2(refusal.contains(file), qPrintable(refusal));
    QVERIFY(!player.isOpened());
    QCOMPARE(errors.count(), 0);
}

int main(int argc, char* argv[])
{
    gst_init(&argc, &argv);
    QGuiApplication app(argc, argv);
    TestDamagedFormats test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_damaged_formats.moc"
