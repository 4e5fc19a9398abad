// FLAC, Ogg and MP4 files as their encoders write them: the length shown at
// the open is the one heard, and a seek lands where it was asked.
#include "player/engine/gst_media_player.h"
#include "support/audio_fixtures.h"
#include "support/file_bytes.h"
#include "support/patient_player.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <gst/gst.h>

#include <memory>

namespace {

const QString kAsFastAsPossible = QStringLiteral("fakesink sync=false");
constexpr int kEndTimeoutMs = 20000;
using Encoder = AudioFixtures::Encoder;

// What is done to the encoder's file before it is played.
enum class Change {
    None,
    FlacSampleCountZeroed,
    FlacSampleCountZeroedTagAfter,
    FlacSampleCountZeroedCut,
    FlacCut,
    ChainedToAnotherStream,
};

// An ID3v1 tag, as taggers made for MP3 append to any file.
QByteArray id3v1Tag()
{
    QByteArray tag = QByteArrayLiteral("TAG") + QByteArray(125, '\0');
    tag.replace(3, 5, "Title");
    return tag;
}

// STREAMINFO's 36-bit sample count, as a writer that cannot seek back leaves it.
QByteArray withoutSampleCount(QByteArray flac)
{
    constexpr int kCountAt = 21; // its top four bits share a byte with the sample size
    flac[kCountAt] = char(uchar(flac[kCountAt]) & 0xF0);
    flac.replace(kCountAt + 1, 4, QByteArray(4, '\0'));
    return flac;
}

// Where a tone first reaches a third of its height, in the raw 16-bit mono
// samples a seek was heard from; -1 when it never does.
double secondsToOnset(const QByteArray& samples, int rate)
{
    const auto* values = reinterpret_cast<const qint16*>(samples.constData());
    const qsizetype count = samples.size() / 2;
    for (qsizetype i = 0; i < count; ++i) {
        if (qAbs(int(values[i])) > 32767 / 3)
            return double(i) / rate;
    }
    return -1;
}

} // namespace

Q_DECLARE_METATYPE(Encoder)
Q_DECLARE_METATYPE(Change)

class TestFormatLengths : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void lengthAtTheOpenIsExact_data();
    void lengthAtTheOpenIsExact();
    void seekIsHeardWhereAsked_data();
    void seekIsHeardWhereAsked();

private:
    std::unique_ptr<AudioFixtures> files_;
};

void TestFormatLengths::initTestCase()
{
    files_ = std::make_unique<AudioFixtures>();
}

void TestFormatLengths::lengthAtTheOpenIsExact_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sox");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<Encoder>("encoder");
    QTest::addColumn<QString>("options");
    QTest::addColumn<Change>("change");
    QTest::addColumn<double>("length");
    const QString stereo = QStringLiteral("-r 44100 -c 2 -b 16");
    const QString hourOfSpeech = QStringLiteral("-r 8000 -c 1 -b 16");
    const auto add = [](const char* row, const char* name, const QString& sox, const char* seconds, Encoder encoder,
                        const char* options, Change change, double length) {
        QTest::newRow(row) << QString::fromLatin1(name) << sox << QString::fromLatin1(seconds) << encoder
                           << QString::fromLatin1(options) << change << length;
    };
    add("flac", "a.flac", stereo, "7.3", Encoder::Flac, "", Change::None, 7.3);
    add("flac, no sample count", "count.flac", stereo, "7.3", Encoder::Flac, "", Change::FlacSampleCountZeroed, 7.3);
    add("flac, no sample count nor seek table", "bare.flac", stereo, "7.3", Encoder::Flac, "--no-seektable",
        Change::FlacSampleCountZeroed, 7.3);
    add("flac, no sample count, an ID3v1 tag after the frames", "tagged.flac", stereo, "7.3", Encoder::Flac, "",
        Change::FlacSampleCountZeroedTagAfter, 7.3);
    // Cut 1000 bytes into the last frame, of 2442 samples (4096 each before it): flacdec drops it.
    const double allButLastFrame = 78 * 4096 / 44100.0;
    add("flac, the last frame cut short", "cut.flac", stereo, "7.3", Encoder::Flac, "", Change::FlacCut,
        allButLastFrame);
    add("flac, no sample count, the last frame cut short", "cut-uncounted.flac", stereo, "7.3", Encoder::Flac, "",
        Change::FlacSampleCountZeroedCut, allButLastFrame);
    add("flac 24-bit 96 kHz 5.1, no sample count", "wide.flac", QStringLiteral("-r 96000 -c 6 -b 24"), "2.5",
        Encoder::Flac, "", Change::FlacSampleCountZeroed, 2.5);
    add("flac, one short frame, no sample count", "short.flac", stereo, "0.01", Encoder::Flac, "",
        Change::FlacSampleCountZeroed, 0.01);
    add("vorbis vbr, an hour", "hour.ogg", hourOfSpeech, "3600", Encoder::OggEnc, "-q -1", Change::None, 3600);
    add("opus, an hour (pre-skip off)", "hour.opus", hourOfSpeech, "3600", Encoder::OpusEnc,
        "--bitrate 6 --comp 0 --framesize 60", Change::None, 3600);
    add("vorbis, two chained streams", "chain.ogg", stereo, "3.1", Encoder::OggEnc, "", Change::ChainedToAnotherStream,
        6.2);
    add("opus, two chained streams", "chain.opus", stereo, "3.1", Encoder::OpusEnc, "", Change::ChainedToAnotherStream,
        6.2);
    // FFmpeg's edit list takes the encoder's delay and padding off.
    add("aac in mp4, edit list", "a.m4a", stereo, "7.3", Encoder::FfmpegAac, "", Change::None, 7.3);
}

void TestFormatLengths::lengthAtTheOpenIsExact()
{
    QFETCH(QString, name);
    QFETCH(QString, sox);
    QFETCH(QString, seconds);
    QFETCH(Encoder, encoder);
    QFETCH(QString, options);
    QFETCH(Change, change);
    QFETCH(double, length);
    const QString wav = files_->soxSine(name + QStringLiteral(".wav"), sox.split(QLatin1Char(' ')), seconds);
    const QString file = files_->encoded(name, wav, encoder, options.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    if (change == Change::FlacSampleCountZeroed)
        writeBytes(file, withoutSampleCount(readBytes(file)));
    else if (change == Change::FlacCut)
        writeBytes(file, readBytes(file).chopped(1000));
    else if (change == Change::FlacSampleCountZeroedCut)
        writeBytes(file, withoutSampleCount(readBytes(file)).chopped(1000));
    else if (change == Change::FlacSampleCountZeroedTagAfter)
        writeBytes(file, withoutSampleCount(readBytes(file)) + id3v1Tag());
    else if (change == Change::ChainedToAnotherStream)
        writeBytes(file, readBytes(file) + readBytes(files_->encoded(QStringLiteral("second-") + name, wav, encoder,
                                                                      {QStringLiteral("--serial"), QStringLiteral("7")})));

    PatientPlayer player(kAsFastAsPossible);
    player.setFileName(file);
    QVERIFY2(qAbs(player.duration() - length) <= 0.001, qPrintable(QString::number(player.duration(), 'f', 6)));
}

void TestFormatLengths::seekIsHeardWhereAsked_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("sourceRate");
    QTest::addColumn<double>("toneAt");
    QTest::addColumn<Encoder>("encoder");
    QTest::addColumn<QString>("options");
    QTest::addColumn<bool>("uncounted"); // STREAMINFO's sample count zeroed
    QTest::addColumn<int>("rate"); // what it decodes to
    const auto add = [](const char* row, const char* name, int sourceRate, double toneAt, Encoder encoder,
                        const char* options, bool uncounted, int rate) {
        QTest::newRow(row) << QString::fromLatin1(name) << sourceRate << toneAt << encoder
                           << QString::fromLatin1(options) << uncounted << rate;
    };
    add("flac", "seek.flac", 44100, 5, Encoder::Flac, "", false, 44100);
    add("flac without a seek table", "bare.flac", 44100, 5, Encoder::Flac, "--no-seektable", false, 44100);
    add("flac without a seek table nor a sample count", "uncounted.flac", 44100, 5, Encoder::Flac, "--no-seektable",
        true, 44100);
    add("vorbis", "seek.ogg", 44100, 5, Encoder::OggEnc, "", false, 44100);
    add("opus", "seek.opus", 44100, 5, Encoder::OpusEnc, "", false, 48000);
    add("aac in mp4", "seek.m4a", 44100, 5, Encoder::FfmpegAac, "", false, 44100);
    // Far into a long file: found by bisection, not by a table.
    constexpr double kFiftyMinutes = 3000;
    add("flac without a seek table, 50 minutes in", "long.flac", 8000, kFiftyMinutes, Encoder::Flac,
        "--no-seektable", false, 8000);
    add("vorbis vbr, 50 minutes in", "long.ogg", 8000, kFiftyMinutes, Encoder::OggEnc, "-q -1", false, 8000);
    add("opus, 50 minutes in", "long.opus", 8000, kFiftyMinutes, Encoder::OpusEnc,
        "--bitrate 6 --comp 0 --framesize 60", false, 8000);
}

// Silence, then a tone: a seek a tenth of a second before the tone must be
// heard a tenth of a second before it, not a frame or a page away.
void TestFormatLengths::seekIsHeardWhereAsked()
{
    QFETCH(QString, name);
    QFETCH(int, sourceRate);
    QFETCH(double, toneAt);
    QFETCH(Encoder, encoder);
    QFETCH(QString, options);
    QFETCH(bool, uncounted);
    QFETCH(int, rate);
    const double asked = toneAt - 0.1;
    const QString wav = files_->path(name + QStringLiteral(".wav"));
    AudioFixtures::run(QStringLiteral("sox"),
                       {QStringLiteral("-n"), QStringLiteral("-r"), QString::number(sourceRate), QStringLiteral("-c"),
                        QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"), wav, QStringLiteral("synth"),
                        QStringLiteral("2"), QStringLiteral("sine"), QStringLiteral("440"), QStringLiteral("pad"),
                        QString::number(toneAt)});
    const QString file = files_->encoded(name, wav, encoder, options.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    if (uncounted)
        writeBytes(file, withoutSampleCount(readBytes(file)));
    const QString heard = files_->path(name + QStringLiteral(".raw"));
    PatientPlayer player(
        QStringLiteral("audioconvert ! audio/x-raw,format=S16LE,channels=1 ! filesink location=\"%1\"").arg(heard));
    QSignalSpy ends(&player, &MediaPlayer::EndOfStream);
    player.setFileName(file);
    player.setCurrentPosition(asked);
    QCOMPARE(player.currentPosition(), asked);
    player.play();
    QVERIFY(ends.wait(kEndTimeoutMs));
    const double onset = secondsToOnset(readBytes(heard), rate);
    // Played from the start, faad and the edit list put the tone in its place;
    // after a flushing seek, all is heard one AAC frame (1024 samples) before
    // the position shown.
    QEXPECT_FAIL("aac in mp4", "faad after a seek: a frame early", Continue);
    QVERIFY2(qAbs(onset - (toneAt - asked)) <= 0.01, qPrintable(QString::number(onset, 'f', 4)));
}

int main(int argc, char* argv[])
{
    gst_init(&argc, &argv);
    QGuiApplication app(argc, argv);
    TestFormatLengths test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_format_lengths.moc"
