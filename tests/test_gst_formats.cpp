/*
 * Plays sound files written by sox, by GStreamer or from bytes put together here, and checks the
 * length the player shows, where a seek lands and where the end comes. Each test runs once per row
 * of its data function; for sox and MPEG rows the test makes the file just before opening it, in
 * the folder of the one AudioFixtures that all tests share. The AU rows carry whole files as bytes
 * instead, and each is measured three ways that must agree: the frames auparse sends on, the
 * length auDuration computes and the length the player shows.
 */
#include "player/engine/track/au_header.h"
#include "player/engine/gst_media_player.h"
#include "support/patient_player.h"
#include "support/audio_fixtures.h"
#include "support/au_bytes.h"
#include "support/decoded_length.h"
#include "support/gst_pipeline_run.h"
#include "support/wave_bytes.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <gst/gst.h>
#include <memory>

namespace {
// Off the clock, the sink takes buffers as fast as they are decoded, so a one-second file ends in
// much less than a second.
const QString kAsFastAsPossible = QStringLiteral("fakesink sync=false");
// On the clock, the position moves as a listener would hear it. The seek test needs this to catch
// playback between the place asked for and the end.
const QString kRealTime = QStringLiteral("fakesink sync=true");
// A bound for a test that hangs, not an expected time: the waits return as soon as their signal or
// condition comes.
constexpr int kEndTimeoutMs = 20000;

// MPEG layer 3 frames of 128 kbit/s, 44.1 kHz stereo in a WAVE_FORMAT_MPEGLAYER3
// file, as Windows' codecs write them.
QByteArray mp3InWave(const QByteArray& frames)
{
    // The format tag that tells a WAV reader to look for MPEG frames in the data chunk instead of
    // PCM samples.
    constexpr quint32 kMpegLayer3 = 0x0055;
    constexpr quint32 kBytesPerSecond = 128000 / 8;
    // A layer 3 frame takes 144 * 128000 / 44100 = 417.96 bytes, here rounded up.
    constexpr quint32 kFrameBytes = 418;
    // Each pair is a value and its width in bytes. The last five fields take 2 + 4 + 2 + 2 + 2 =
    // 12 bytes, the extra size declared just before them: add or widen a field there and that 12
    // must follow.
    const QByteArray format = littleEndian({{kMpegLayer3, 2}, {2, 2}, {44100, 4}, {kBytesPerSecond, 4},
                                            {1, 2}, {0, 2}, {12, 2}, // block align, bits, extra size
                                            {1, 2}, {0, 4}, {kFrameBytes, 2}, {1, 2}, {0, 2}});
    // Chunk names are four characters, hence the space after "fmt". The format comes first because
    // a reader needs it to make sense of the data.
    return waveFile(riffChunk("fmt ", format) + riffChunk("data", frames));
}

// A file that cannot be opened throws: QVERIFY leaves its function with a bare return, which one
// that returns bytes cannot do.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}
// What auparse sends on, mixed down to one channel, and the length it reports.
struct AuparsePlay {
    quint64 frames = 0;
    // Stays -1 when no length is reported. Cast to GstClockTime, that is the largest 64-bit value,
    // so it equals no real length.
    gint64 reported = -1;
};

// Decodes the file to raw 16-bit mono in `output`, so that the frames can be counted from the size
// on disk. The callback is given the pipeline and asks it for the length, which the raw file could
// not tell.
AuparsePlay playThroughAuparse(const QString& file, const QString& output)
{
    AuparsePlay play;
    const QString failure = runPipelineToEnd(
        QStringLiteral("filesrc location=\"%1\" ! decodebin ! audioconvert ! audio/x-raw,format=S16LE,channels=1"
                       " ! filesink location=\"%2\"").arg(file, output),
        [&](GstElement* pipeline) { gst_element_query_duration(pipeline, GST_FORMAT_TIME, &play.reported); });
    if (!failure.isEmpty())
        throw std::runtime_error("cannot play " + file.toStdString() + ": " + failure.toStdString());
    // One channel of 16-bit samples is 2 bytes a frame: a raw file of 16000 bytes holds 8000
    // frames.
    play.frames = quint64(QFileInfo(output).size() / 2);
    return play;
}

// How a row's file is made beyond what sox writes.
enum class Layout { AsSoxWrites, EmptyChunkBeforeFormat, MpegFramesInWave };
} // namespace

// Lets a Layout travel through a QVariant, as addColumn and QFETCH require. It has to stand at
// global scope, outside the namespace above.
Q_DECLARE_METATYPE(Layout)

class TestGstFormats : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyEncodingPlaysItsLength_data();
    void everyEncodingPlaysItsLength();
    void seekLandsWhereAsked_data();
    void seekLandsWhereAsked();
    void auHeaderGivesWhatAuparsePlays_data();
    void auHeaderGivesWhatAuparsePlays();

private:
    // The file for a row and the length it must play.
    std::pair<QString, double> fixture(const QString& name, const QStringList& soxOptions, const QString& seconds,
                                       Layout layout);

    // One folder for the whole run, so rows that need different files use different names.
    std::unique_ptr<AudioFixtures> files_;
};

void TestGstFormats::initTestCase()
{
    // Qt Test runs this before any data function too, which matters because
    // auHeaderGivesWhatAuparsePlays_data already writes files.
    files_ = std::make_unique<AudioFixtures>();
}

void TestGstFormats::everyEncodingPlaysItsLength_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("soxOptions");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<Layout>("layout");
    const QString second = QStringLiteral("1");
    const auto add = [&](const char* row, const char* name, const QString& options, const QString& seconds,
                         Layout layout = Layout::AsSoxWrites) {
        // Skipping empty parts makes a row without options an empty list, not a list holding one
        // empty option.
        QTest::newRow(row) << QString::fromLatin1(name) << options.split(QLatin1Char(' '), Qt::SkipEmptyParts)
                           << seconds << layout;
    };
    add("wav pcm 8-bit", "u8.wav", QStringLiteral("-r 8000 -c 1 -b 8 -e unsigned-integer"), second);
    add("wav pcm 16-bit", "s16.wav", QStringLiteral("-r 44100 -c 2 -b 16 -e signed-integer"), second);
    add("wav pcm 24-bit", "s24.wav", QStringLiteral("-r 44100 -c 2 -b 24 -e signed-integer"), second);
    add("wav pcm 32-bit", "s32.wav", QStringLiteral("-r 44100 -c 2 -b 32 -e signed-integer"), second);
    add("wav float", "float.wav", QStringLiteral("-r 44100 -c 2 -b 32 -e floating-point"), second);
    add("wav a-law", "alaw.wav", QStringLiteral("-r 8000 -c 1 -e a-law"), second);
    add("wav mu-law", "ulaw.wav", QStringLiteral("-r 8000 -c 1 -e u-law"), second);
    add("wav ima adpcm", "ima.wav", QStringLiteral("-r 22050 -c 1 -e ima-adpcm"), second);
    add("wav ms adpcm", "ms.wav", QStringLiteral("-r 22050 -c 1 -e ms-adpcm"), second);
    add("wav gsm 6.10", "gsm.wav", QStringLiteral("-r 8000 -c 1 -e gsm-full-rate"), second);
    // 8001 one-byte samples: the data chunk is followed by its pad byte.
    add("wav odd data length", "odd.wav", QStringLiteral("-r 8000 -c 1 -b 8 -e unsigned-integer"),
        QStringLiteral("1.000125"));
    // Valid, and read only by pulls.
    add("wav empty chunk before fmt", "empty-chunk.wav", QStringLiteral("-r 44100 -c 2 -b 16 -e signed-integer"),
        second, Layout::EmptyChunkBeforeFormat);
    // No sox options: fixture() takes another way for this layout and leaves sox out.
    add("wav mpeg layer 3", "mp3.wav", QString(), second, Layout::MpegFramesInWave);
    add("au mu-law", "ulaw.au", QStringLiteral("-r 8000 -c 1 -e u-law"), second);
    add("au a-law", "alaw.au", QStringLiteral("-r 8000 -c 1 -e a-law"), second);
    add("au linear 8-bit", "s8.au", QStringLiteral("-r 8000 -c 1 -b 8 -e signed-integer"), second);
    add("au linear 16-bit", "s16.au", QStringLiteral("-r 44100 -c 2 -b 16 -e signed-integer"), second);
    add("au linear 24-bit", "s24.au", QStringLiteral("-r 44100 -c 2 -b 24 -e signed-integer"), second);
    add("au linear 32-bit", "s32.au", QStringLiteral("-r 44100 -c 2 -b 32 -e signed-integer"), second);
    add("au float", "float.au", QStringLiteral("-r 44100 -c 2 -b 32 -e floating-point"), second);
}

std::pair<QString, double> TestGstFormats::fixture(const QString& name, const QStringList& soxOptions,
                                                   const QString& seconds, Layout layout)
{
    // The length is measured by decoding the MP3, since the encoder's delay and padding make it
    // somewhat longer than the second asked for. The MP3 is kept as "mp3.wav.mp3", beside the
    // "mp3.wav" that wraps its frames.
    if (layout == Layout::MpegFramesInWave) {
        // sox writes no MPEG in WAV: GStreamer's frames, wrapped by hand.
        const QString mp3 = files_->sineMp3(name + QStringLiteral(".mp3"), seconds.toDouble());
        return {files_->bytes(name, mp3InWave(readAll(mp3))), decodedSeconds(mp3)};
    }
    // The samples written, not the blocks that hold them: the last block of
    // ADPCM is padded out.
    const QString file = files_->soxSine(name, soxOptions, seconds);
    if (layout == Layout::EmptyChunkBeforeFormat) {
        constexpr int kChunksStart = 12; // after "RIFF", its size and "WAVE"
        // The old file is read in full before bytes() writes under the same name, so `file` goes
        // on naming the result. Its first 12 bytes are dropped because waveFile() writes a new
        // RIFF header, whose size has to count the added chunk.
        files_->bytes(name, waveFile(riffChunk("JUNK", {}) + readAll(file).mid(kChunksStart)));
    }
    return {file, seconds.toDouble()};
}

void TestGstFormats::everyEncodingPlaysItsLength()
{
    QFETCH(QString, name);
    QFETCH(QStringList, soxOptions);
    QFETCH(QString, seconds);
    QFETCH(Layout, layout);
    const auto [file, length] = fixture(name, soxOptions, seconds, layout);
    // Checks the fixture before the player, so that a badly made file is not taken for a playback
    // failure. The upper bound leaves room for the MP3's padding.
    QVERIFY2(length > 0.99 && length < 1.1, qPrintable(QString::number(length)));

    PatientPlayer player(kAsFastAsPossible);
    QSignalSpy ends(&player, &MediaPlayer::EndOfStream);
    QSignalSpy errors(&player, &MediaPlayer::PlaybackError);
    try {
        player.setFileName(file);
    } catch (const MediaPlayerError& error) {
        QFAIL(qPrintable(error.message()));
    }
    // One percent either way: for a one-second file, from 0.99 to 1.01 s.
    QVERIFY2(qAbs(player.duration() - length) <= 0.01 * length,
             qPrintable(QStringLiteral("%1 for %2").arg(player.duration()).arg(length)));
    player.play();
    QVERIFY(ends.wait(kEndTimeoutMs));
    QCOMPARE(errors.count(), 0);
    // An end of stream alone could come early, after part of the file; the position shows that
    // playback got there.
    QVERIFY2(player.currentPosition() >= 0.95 * length, qPrintable(QString::number(player.currentPosition())));
}

void TestGstFormats::seekLandsWhereAsked_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("soxOptions");
    const auto add = [](const char* row, const char* name, const char* options) {
        // Unlike the rows above, empty parts are kept, so the options must be parted by single
        // spaces.
        QTest::newRow(row) << QString::fromLatin1(name) << QString::fromLatin1(options).split(QLatin1Char(' '));
    };
    add("wav pcm 16-bit", "seek-s16.wav", "-r 44100 -c 2 -b 16 -e signed-integer");
    add("wav ima adpcm", "seek-ima.wav", "-r 22050 -c 1 -e ima-adpcm");
    add("wav ms adpcm", "seek-ms.wav", "-r 22050 -c 1 -e ms-adpcm");
    add("wav gsm 6.10", "seek-gsm.wav", "-r 8000 -c 1 -e gsm-full-rate");
    add("au mu-law", "seek-ulaw.au", "-r 8000 -c 1 -e u-law");
}

// Playback goes on from the place asked for to the real end, neither
// stuck there nor thrown to the end.
void TestGstFormats::seekLandsWhereAsked()
{
    QFETCH(QString, name);
    QFETCH(QStringList, soxOptions);
    const QString file = files_->soxSine(name, soxOptions, QStringLiteral("2"));
    PatientPlayer player(kRealTime);
    QSignalSpy ends(&player, &MediaPlayer::EndOfStream);
    player.setFileName(file);
    QVERIFY2(qAbs(player.duration() - 2.0) <= 0.02, qPrintable(QString::number(player.duration())));
    player.setCurrentPosition(1.0);
    // Not played yet, the player must read back the very place asked for, not one rounded to a
    // block of the encoding.
    QCOMPARE(player.currentPosition(), 1.0);
    player.play();
    // On the clock, 1.2 s is reached only after 0.2 s of real playback from the new place. Below
    // 1.9 s with no end told, the seek has not been thrown to the end.
    QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() >= 1.2, kEndTimeoutMs);
    QVERIFY2(player.currentPosition() < 1.9, qPrintable(QString::number(player.currentPosition())));
    QCOMPARE(ends.count(), 0);
    QVERIFY(ends.wait(kEndTimeoutMs));
    QVERIFY2(player.currentPosition() >= 1.9, qPrintable(QString::number(player.currentPosition())));
}

void TestGstFormats::auHeaderGivesWhatAuparsePlays_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<quint32>("rate");
    QTest::addColumn<bool>("reported"); // whether GStreamer reports the length it plays
    const QString second = QStringLiteral("1");
    const QByteArray mulaw = readAll(files_->soxSine(QStringLiteral("ulaw.au"), {"-r", "8000", "-c", "1", "-e", "u-law"}, second));
    const QByteArray linear = readAll(
        files_->soxSine(QStringLiteral("s16.au"), {"-r", "44100", "-c", "2", "-b", "16", "-e", "signed-integer"}, second));
    // The samples without sox's header, to be put behind the headers written by hand below.
    const QByteArray samples = mulaw.mid(auDataOffset(mulaw));
    AuHeader header;
    header.encoding = 1; // mu-law
    header.rate = 8000;
    header.channels = 1;
    // The u suffix makes these unsigned ints, the type the rate column was declared with; Qt Test
    // stops on a value of another type.
    QTest::newRow("mu-law 8 kHz mono") << mulaw << 8000u << true;
    QTest::newRow("16-bit linear 44.1 kHz stereo") << linear << 44100u << true;
    QTest::newRow("16-bit linear behind an annotation") << readAll(files_->sineAu(QStringLiteral("sine.au"), 1))
                                                        << 44100u << true;
    // A stereo frame of 16-bit samples takes 4 bytes, so these 3 do not complete one.
    QTest::newRow("a last sample cut short") << linear + "\x01\x02\x03" << 44100u << true;
    QTest::newRow("data size 0xFFFFFFFF, unknown: to the end") << auHeaderBytes(header) + samples << 8000u << true;
    AuHeader shortSize = header;
    // At one byte a sample, 100 bytes would last 12.5 ms, while a whole second of samples follows.
    shortSize.dataBytes = 100;
    QTest::newRow("data size short of the end: to the end too") << auHeaderBytes(shortSize) + samples << 8000u << true;
    // auparse plays these from the file's first byte, and reports another length or none.
    AuHeader pastFirstBuffer = header;
    pastFirstBuffer.dataOffset = 5000;
    // 24 bytes of header and 4976 of filler put the first sample at byte 5000, where the header
    // says it is.
    QTest::newRow("data offset past the first buffer")
        << auHeaderBytes(pastFirstBuffer) + QByteArray(5000 - 24, '\xFF') + samples << 8000u << false;
    AuHeader farOffset = header;
    // Nearly 4 GiB, far past the end of a file of some 8000 bytes.
    farOffset.dataOffset = 0xFFFFFFF0u;
    QTest::newRow("data offset 0xFFFFFFF0") << auHeaderBytes(farOffset) + samples << 8000u << false;
}

// The length is that of what auparse sends on, and of what it reports for
// files it reads right.
void TestGstFormats::auHeaderGivesWhatAuparsePlays()
{
    QFETCH(QByteArray, file);
    QFETCH(quint32, rate);
    QFETCH(bool, reported);
    // Each row overwrites row.au, and the player opens that same file further down, so it has to
    // stay in place until then.
    const AuparsePlay play =
        playThroughAuparse(files_->bytes(QStringLiteral("row.au"), file), files_->path(QStringLiteral("row.raw")));
    const GstClockTime length = auDuration(TrackBytesInMemory(file));
    // Frames times 10^9 over the rate, without overflow on the way: 8000 frames at 8000 Hz give
    // 1000000000 ns. The match is exact, to the nanosecond.
    QCOMPARE(length, gst_util_uint64_scale(play.frames, GST_SECOND, rate));
    QCOMPARE(GstClockTime(play.reported) == length, reported);
    // The player shows that length, whatever auparse reports.
    PatientPlayer player(QStringLiteral("fakesink"));
    player.setFileName(files_->path(QStringLiteral("row.au")));
    // The cast comes before the division, which would otherwise drop the fraction of a second.
    QCOMPARE(player.duration(), double(length) / GST_SECOND);
}

int main(int argc, char* argv[])
{
    // Comes first: it takes GStreamer's own options out of argv before Qt Test reads what is left,
    // and no pipeline can be built without it.
    gst_init(&argc, &argv);
    QGuiApplication app(argc, argv);
    TestGstFormats test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_gst_formats.moc"
