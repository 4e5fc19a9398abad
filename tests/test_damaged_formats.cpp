/*
 * Feeds broken and extreme audio files to the real player and checks that it neither hangs nor
 * misreports them. One test takes the files that damagedFiles makes and expects each to be refused
 * by an exception that names the file. The other takes valid files blown up with padding, a huge
 * comment or empty pages, and expects the right length and a normal end. Both share the fixtures
 * and the sine wave made in initTestCase, and gst_init must run before any player exists.
 */
#include "player/engine/gst_media_player.h"
#include "support/audio_fixtures.h"
#include "support/damaged_audio.h"
#include "support/file_bytes.h"
#include "support/hostile_audio.h"
#include "support/patient_player.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <gst/gst.h>

#include <memory>

namespace {

const QString kAsFastAsPossible = QStringLiteral("fakesink sync=false");
// A limit in milliseconds on real time. The sink does not follow the clock, so even the ten-minute
// track has to end within this one minute.
constexpr int kEndTimeoutMs = 60000;

} // namespace

class TestDamagedFormats : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void damagedFileIsRefusedWithReason_data();
    void damagedFileIsRefusedWithReason();
    void hostileFilePlaysItsLength_data();
    void hostileFilePlaysItsLength();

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
    // Connected before the file is opened, so an error signalled during opening is counted. The
    // refusal must arrive as the exception alone, not a second time as a signal.
    QSignalSpy errors(&player, &MediaPlayer::PlaybackError);
    QString refusal;
    try {
        player.setFileName(file);
    } catch (const MediaPlayerError& error) {
        refusal = error.message();
    }
    // The text stays empty when nothing was thrown, so this catches both a file that opened and a
    // refusal without a reason.
    QVERIFY2(!refusal.isEmpty(), "not refused");
    QVERIFY2(refusal.contains(file), qPrintable(refusal));
    QVERIFY(!player.isOpened());
    QCOMPARE(errors.count(), 0);
}

void TestDamagedFormats::hostileFilePlaysItsLength_data()
{
    using Encoder = AudioFixtures::Encoder;
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("length");
    const QString flac = files_->encoded(QStringLiteral("blocks.flac"), wav_, Encoder::Flac);
    // The encoded file is rewritten in place with the extra blocks; its audio still lasts the two
    // seconds of the source.
    writeBytes(flac, withPaddingBlocks(readBytes(flac), 10000));
    QTest::newRow("flac, 10 000 metadata blocks") << flac << 2.0;

    const QString ogg = files_->encoded(QStringLiteral("comment.ogg"), wav_, Encoder::OggEnc);
    const QString comment = files_->bytes(QStringLiteral("comment.txt"), "HUGE=" + QByteArray(16 << 20, 'x') + '\n');
    AudioFixtures::run(QStringLiteral("vorbiscomment"), {QStringLiteral("-w"), QStringLiteral("-c"), comment, ogg});
    QTest::newRow("vorbis, a 16 MB comment") << ogg << 2.0;

    // A low rate, one channel and 16 bits keep ten minutes small: 8000 samples of 2 bytes for 600
    // seconds are 9.6 million bytes.
    const QString longWav = files_->soxSine(QStringLiteral("ten minutes.wav"),
                                            {QStringLiteral("-r"), QStringLiteral("8000"), QStringLiteral("-c"),
                                             QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16")},
                                            QStringLiteral("600"));
    const QString opus = files_->encoded(QStringLiteral("pages.opus"), longWav, Encoder::OpusEnc,
                                         {QStringLiteral("--bitrate"), QStringLiteral("6")});
    // The added pages are empty, so the expected length stays 600 seconds however many there are.
    writeBytes(opus, withEmptyPages(readBytes(opus), 1000000));
    QTest::newRow("opus, a million pages") << opus << 600.0;
}

// Opened with the length it plays, and played to its end: no walk over
// its parts runs away in time or memory.
void TestDamagedFormats::hostileFilePlaysItsLength()
{
    QFETCH(QString, file);
    QFETCH(double, length);
    PatientPlayer player(kAsFastAsPossible);
    QSignalSpy ends(&player, &MediaPlayer::EndOfStream);
    QSignalSpy errors(&player, &MediaPlayer::PlaybackError);
    player.setFileName(file);
    // A millisecond of tolerance, checked before playing starts: the length must be known from
    // opening alone.
    QVERIFY2(qAbs(player.duration() - length) <= 0.001, qPrintable(QString::number(player.duration(), 'f', 6)));
    player.play();
    // Runs the event loop until the signal comes and gives false on timeout, so a stalled pipeline
    // fails here.
    QVERIFY(ends.wait(kEndTimeoutMs));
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
