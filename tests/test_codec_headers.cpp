// What a FLAC, Ogg or MP4 file's codec header says it decodes to, read from
// made bytes (layouts and damage no encoder writes) and from files as the
// encoders write them, against what GStreamer's decoders make of them; and a
// damaged one refused with its reason as it is opened.
#include "player/engine/track/codec_header.h"
#include "player/engine/track/flac_header.h"
#include "player/engine/track/mp4_header.h"
#include "player/engine/track/ogg_header.h"
#include "player/engine/track/track_file.h"
#include "player/engine/track/track_format.h"
#include "support/audio_fixtures.h"
#include "support/codec_bytes.h"
#include "support/counted_bytes.h"
#include "support/patient_player.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gst/gst.h>

#include <memory>

namespace {

// The default order puts the movie header last, so a reader has to step over the media data by its
// box size to reach it; moovFirst turns that round. The 64 filler bytes are no real audio: these
// files serve header reading and are never played through.
QByteArray mp4File(const QByteArray& moov, bool moovFirst = false)
{
    const QByteArray mdat = mp4Box("mdat", QByteArray(64, '\x21'));
    return moovFirst ? mp4Ftyp() + moov + mdat : mp4Ftyp() + mdat + moov;
}

// The sample entry says 44100 Hz and 2 channels whatever is asked for, so a right answer can only
// come from the decoder config inside esds. With lcMp4(3, 6) the entry still says 44100 and 2,
// while the row expects 48000 and 6.
QByteArray lcMp4(int rateIndex, int channelConfig)
{
    return mp4File(moovWithEntry(mp4aEntry(2, 44100, esdsBox(audioSpecificConfig(2, rateIndex, channelConfig)))));
}

// What the decoder GStreamer picks for the file makes of it: rate and channels.
std::optional<TrackFormat> gstreamerDecodes(const QString& path)
{
    GError* error = nullptr;
    // fakesink takes any format, so audioconvert has no cause to mix channels, and it never
    // changes the rate: the caps at the sink are those of the decoder.
    GstElement* pipeline = gst_parse_launch(
        qPrintable(QStringLiteral("filesrc name=src ! decodebin ! audioconvert ! fakesink name=sink")), &error);
    if (!pipeline || error)
        return std::nullopt;
    GstElement* src = gst_bin_get_by_name(GST_BIN(pipeline), "src");
    // Set as a property rather than written into the description, where a space or quote in the
    // path would be parsed as syntax.
    g_object_set(src, "location", qPrintable(path), nullptr);
    gst_object_unref(src);
    // Paused is enough: the sink reaches that state only once a first decoded buffer has arrived,
    // and by then its format is settled.
    gst_element_set_state(pipeline, GST_STATE_PAUSED);
    std::optional<TrackFormat> format;
    // The change of state goes on in other threads, so this waits up to 20 seconds for it. An
    // error or a timeout leaves format empty, which the caller reports as a file GStreamer did not
    // decode.
    if (gst_element_get_state(pipeline, nullptr, nullptr, 20 * GST_SECOND) == GST_STATE_CHANGE_SUCCESS) {
        GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
        GstPad* pad = gst_element_get_static_pad(sink, "sink");
        if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
            // The structure belongs to the caps, so both numbers are copied out before the caps
            // are released.
            const GstStructure* structure = gst_caps_get_structure(caps, 0);
            TrackFormat decoded;
            gst_structure_get_int(structure, "rate", &decoded.rate);
            gst_structure_get_int(structure, "channels", &decoded.channels);
            format = decoded;
            gst_caps_unref(caps);
        }
        gst_object_unref(pad);
        gst_object_unref(sink);
    }
    // An element has to be back in the NULL state before its last reference goes; this also stops
    // the streaming threads and closes the file.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return format;
}

} // namespace

// Each test is a pair: Qt Test calls the _data function once to fill the table, then the test once
// for each row. Made bytes are read from memory through CountedBytes, which records how much is
// asked for; encoder output is read from disk through TrackFile; the last pair goes through a
// whole player.
class TestCodecHeaders : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void decodedFromMadeBytes_data();
    void decodedFromMadeBytes();
    void damagedHeadersAreTold_data();
    void damagedHeadersAreTold();
    void flacFramesFoundPastEveryBlock_data();
    void flacFramesFoundPastEveryBlock();
    void fuzzSeedsReadWithinBounds_data();
    void fuzzSeedsReadWithinBounds();
    void encoderFilesReadAsTheyDecode_data();
    void encoderFilesReadAsTheyDecode();
    void damagedFileIsRefusedAtTheOpen_data();
    void damagedFileIsRefusedAtTheOpen();

private:
    // Set in initTestCase, which Qt Test runs before the first _data function: two of those write
    // their files through it while building rows.
    std::unique_ptr<AudioFixtures> fixtures_;
};

void TestCodecHeaders::initTestCase()
{
    fixtures_ = std::make_unique<AudioFixtures>();
}

// An empty codec with 0 and 0 marks a header that is sound but from which no format can be told.
// That is kept apart from damage, which has its own table.
void TestCodecHeaders::decodedFromMadeBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("codec"); // empty: the header says nothing
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");

    QTest::newRow("FLAC") << flacFile({}) << QByteArray("flac") << 44100 << 2;
    QTest::newRow("FLAC 96 kHz 5.1, 24-bit") << flacFile({96000, 6, 24, 0}) << QByteArray("flac") << 96000 << 6;
    // A picture block claiming far more than the file holds: STREAMINFO comes first.
    QByteArray overrunning = flacBlock(6, QByteArray(16, '\0'), true);
    // A metadata block's header is one type byte and then a three-byte length, so this claims
    // 16,777,215 bytes for a block that holds 16.
    overrunning.replace(1, 3, "\xff\xff\xff");
    QTest::newRow("FLAC, a block past the end") << flacFile({}, {overrunning}) << QByteArray("flac") << 44100 << 2;

    QTest::newRow("Vorbis") << oggPage({vorbisIdentification(2, 44100)}) << QByteArray("vorbis") << 44100 << 2;
    QTest::newRow("Vorbis, mono 22 kHz") << oggPage({vorbisIdentification(1, 22050)}) << QByteArray("vorbis")
                                         << 22050 << 1;
    QTest::newRow("Vorbis of 12 channels: no layout") << oggPage({vorbisIdentification(12, 44100)})
                                                      << QByteArray() << 0 << 0;
    // opusdec decodes at the Opus rate nearest the encoder's input.
    QTest::newRow("Opus from 44.1 kHz") << oggPage({opusHead(2, 44100)}) << QByteArray("opus") << 48000 << 2;
    // Opus decodes at 8, 12, 16, 24 or 48 kHz. 16000 is one of these and stays, where 44100 above
    // becomes 48000; an input rate of 0 in the next row means unknown and gives 48000 too.
    QTest::newRow("Opus from 16 kHz") << oggPage({opusHead(1, 16000)}) << QByteArray("opus") << 16000 << 1;
    QTest::newRow("Opus, input rate unknown") << oggPage({opusHead(2, 0)}) << QByteArray("opus") << 48000 << 2;
    // Mapping family 0 covers only mono and stereo, so six channels need family 1, which also
    // fixes their order.
    QTest::newRow("Opus 5.1, family 1") << oggPage({opusHead(6, 48000, 1)}) << QByteArray("opus") << 48000 << 6;
    QTest::newRow("Opus, family 255: unpositioned") << oggPage({opusHead(4, 48000, 255)}) << QByteArray() << 0 << 0;
    // Each logical stream opens with a page of its own, so the reader must go on past a first page
    // whose codec it does not take.
    QTest::newRow("a Theora stream before the Vorbis one")
        << oggPage({QByteArray("\x80theora") + QByteArray(34, '\0')}) + oggPage({vorbisIdentification(2, 48000)}, 2, 2)
        << QByteArray("vorbis") << 48000 << 2;
    // The literal is in two pieces because F is a hex digit: written as one, the escape would
    // swallow it.
    QTest::newRow("FLAC in Ogg: not read") << oggPage({QByteArray("\x7f" "FLAC") + QByteArray(46, '\0')})
                                           << QByteArray() << 0 << 0;

    QTest::newRow("AAC, moov at the end") << lcMp4(4, 2) << QByteArray("aac") << 44100 << 2;
    // faad decodes one channel to two.
    QTest::newRow("AAC mono, moov first")
        << mp4File(moovWithEntry(mp4aEntry(1, 48000, esdsBox(audioSpecificConfig(2, 3, 1)))), true)
        << QByteArray("aac") << 48000 << 2;
    QTest::newRow("AAC 5.1") << lcMp4(3, 6) << QByteArray("aac") << 48000 << 6;
    // mid(8) strips the ordinary header, 4 bytes of size and 4 of type, so that the same contents
    // can be wrapped again under a header with a 64-bit size.
    QTest::newRow("AAC, 64-bit sizes")
        << mp4Ftyp() + mp4Box("mdat", QByteArray(40, '\0'), true)
            + mp4Box("moov", moovWithEntry(mp4aEntry(2, 44100, esdsBox(audioSpecificConfig(2, 4, 2)))).mid(8), true)
        << QByteArray("aac") << 44100 << 2;
    // The sample entry gives the core's rate; the decoder makes the extension's.
    QTest::newRow("HE-AAC: the rate of the SBR")
        << mp4File(moovWithEntry(mp4aEntry(2, 22050, esdsBox(audioSpecificConfig(5, 7, 2, 4)))))
        << QByteArray("aac") << 44100 << 2;
    // The core is at rate index 6, 24000 Hz, with one channel; the extension's index 3 gives
    // 48000, and parametric stereo makes two channels of the one.
    QTest::newRow("HE-AAC v2: the rate of the SBR")
        << mp4File(moovWithEntry(mp4aEntry(1, 24000, esdsBox(audioSpecificConfig(29, 6, 1, 3)))))
        << QByteArray("aac") << 48000 << 2;
    // The esds box lies one level deeper here, so the search has to go down into wave as well as
    // through the entry's direct children.
    QTest::newRow("QuickTime sound entry, esds in a wave box")
        << mp4File(moovWithEntry(
               mp4aEntry(2, 44100, mp4Box("wave", esdsBox(audioSpecificConfig(2, 4, 2))), 1)))
        << QByteArray("aac") << 44100 << 2;
    // The sample entry says 22050 and the expected rate is 44100: the rate spelled out in the
    // config wins over the entry.
    QTest::newRow("AAC, a rate given outright")
        << mp4File(moovWithEntry(mp4aEntry(2, 22050, esdsBox(QByteArray::fromHex("1780562210")))))
        << QByteArray("aac") << 44100 << 2;
    // A rate of 0 is not made good from the sample entry, though that says 44100: no format is
    // given at all.
    QTest::newRow("AAC, a rate of 0 given outright")
        << mp4File(moovWithEntry(mp4aEntry(2, 44100, esdsBox(QByteArray::fromHex("1780000010")))))
        << QByteArray() << 0 << 0;
    // Channel configuration 0 means the layout is described elsewhere in the stream. The entry's
    // count of 2 is not taken in its place.
    QTest::newRow("AAC, channels in a program config") << lcMp4(4, 0) << QByteArray() << 0 << 0;
    QTest::newRow("ALAC: not read")
        << mp4File(moovWithEntry(mp4Box("alac", QByteArray(28, '\0')))) << QByteArray() << 0 << 0;
}

// Damage must be empty in every row, also where no format is expected, so that an unsupported file
// is not reported as a broken one.
void TestCodecHeaders::decodedFromMadeBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, codec);
    QFETCH(int, rate);
    QFETCH(int, channels);
    // The made files are tiny but hostile: every read is counted.
    const CountedBytes file(bytes);
    const CodecHeader header = readCodecHeader(file, readTrackHeader(file));
    QVERIFY2(header.damage.isEmpty(), qPrintable(header.damage));
    // Checked in both directions, and before the value is used: a failed QCOMPARE returns from the
    // test. Rows with an empty codec stop here, their zeros uncompared.
    QCOMPARE(header.decoded.has_value(), !codec.isEmpty());
    if (header.decoded) {
        QCOMPARE(header.decoded->codec, codec);
        QCOMPARE(header.decoded->rate, rate);
        QCOMPARE(header.decoded->channels, channels);
    }
    // Bounds the largest single read, so a size field claiming megabytes cannot turn into a read
    // of that size.
    QVERIFY2(file.largestRead <= kLargestHeaderRead, qPrintable(QString::number(file.largestRead)));
}

// The second column is a fragment that the damage message must contain, chosen to tell which check
// refused the bytes.
void TestCodecHeaders::damagedHeadersAreTold_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("told");

    QByteArray zeroed = flacFile({});
    // Offset 8 is past the 4-byte marker and the 4-byte block header, and 34 is the length of
    // STREAMINFO: the block still looks whole and only its contents are gone.
    zeroed.replace(8, 34, QByteArray(34, '\0'));
    QTest::newRow("zeroed STREAMINFO") << zeroed << "gives no sample rate";
    // 20 bytes leave 12 of STREAMINFO's 34.
    QTest::newRow("FLAC cut inside STREAMINFO") << flacFile({}).left(20) << "cut short";
    QTest::newRow("FLAC opening with another block")
        << QByteArray("fLaC") + flacBlock(4, QByteArray(40, '\0'), true) << "does not start with";

    const QByteArray vorbis = oggPage({vorbisIdentification(2, 44100)});
    // The page header and its one-entry segment table take 28 bytes, so 12 bytes of the packet are
    // left.
    QTest::newRow("first Ogg page cut short") << vorbis.left(40) << "first Ogg page is cut short or damaged";
    QByteArray flipped = vorbis;
    // Byte 40 is byte 12 of the packet, the low byte of the sample rate. Unchecked, 44100 would
    // read as a plausible 44116, so only the checksum can tell.
    flipped[40] = char(flipped[40] ^ 0x10);
    QTest::newRow("first Ogg page's checksum fails") << flipped << "first Ogg page is cut short or damaged";
    QTest::newRow("first Ogg page begins no stream") << oggPage({vorbisIdentification(2, 44100)}, 0)
                                                     << "begins no stream";
    QTest::newRow("Vorbis of no channels") << oggPage({vorbisIdentification(0, 44100)}) << "Vorbis header is damaged";
    // Cut before it is put in a page: the page is whole and its checksum right, so the refusal has
    // to come from the Vorbis header's own check.
    QTest::newRow("Vorbis header cut short") << oggPage({vorbisIdentification(2, 44100).left(20)})
                                             << "Vorbis header is cut short";
    QTest::newRow("OpusHead cut short") << oggPage({opusHead(2, 48000).left(12)}) << "OpusHead) is cut short";
    QTest::newRow("OpusHead of three channels in family 0") << oggPage({opusHead(3, 48000)})
                                                            << "OpusHead) is damaged";

    QByteArray claims4GB = lcMp4(4, 2);
    // The size stands in the 4 bytes before the type. The search cannot hit the media data first,
    // as that is one repeated byte.
    claims4GB.replace(claims4GB.indexOf("moov") - 4, 4, QByteArray::fromHex("fffffff0"));
    QTest::newRow("moov claiming 4 GB") << claims4GB << "reaches past the end of the file";
    const QByteArray whole = lcMp4(4, 2);
    // The cut falls exactly between boxes: what is left is well formed, and only the movie header
    // is absent.
    QTest::newRow("MP4 cut before its moov") << whole.left(whole.indexOf("moov") - 4) << "no movie header";
    QTest::newRow("MP4 whose mdat runs past the end")
        << mp4Ftyp() + QByteArray::fromHex("7fffffff") + "mdat" + QByteArray(100, '\0') << "no movie header";
}

// A damaged header must give its reason and no format, and its reads are held to the same bound as
// those of a good one.
void TestCodecHeaders::damagedHeadersAreTold()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, told);
    const CountedBytes file(bytes);
    const CodecHeader header = readCodecHeader(file, readTrackHeader(file));
    QVERIFY2(header.damage.contains(told), qPrintable(header.damage));
    QVERIFY(!header.decoded);
    QVERIFY2(file.largestRead <= kLargestHeaderRead, qPrintable(QString::number(file.largestRead)));
}

void TestCodecHeaders::flacFramesFoundPastEveryBlock_data()
{
    QTest::addColumn<int>("paddingBlocks");
    QTest::addColumn<bool>("walkedToTheEnd");
    QTest::newRow("STREAMINFO alone") << 0 << true;
    QTest::newRow("10 000 blocks") << 10000 << true;
    // Past the walk's bound the frames' start is left unsaid, and nothing more is read.
    QTest::newRow("100 000 blocks") << 100000 << false;
}

void TestCodecHeaders::flacFramesFoundPastEveryBlock()
{
    QFETCH(int, paddingBlocks);
    QFETCH(bool, walkedToTheEnd);
    QList<QByteArray> blocks;
    // Bodies of 0, 1 and 2 bytes in turn, so empty blocks are walked too and each step depends on
    // the length just read. Only the last block carries the flag that ends the list.
    for (int index = 0; index < paddingBlocks; ++index)
        blocks.append(flacBlock(1, QByteArray(index % 3, '\0'), index == paddingBlocks - 1));
    const QByteArray bytes = flacFile({}, blocks);
    const CountedBytes file(bytes);
    const FlacMetadata metadata = readFlacMetadata(file);
    QVERIFY(metadata.streamInfo);
    // The two bytes are the sync code that opens a FLAC frame, so their place is where the audio
    // starts. A walk given up early must say -1, not the place it had reached.
    QCOMPARE(metadata.audioStart, walkedToTheEnd ? bytes.indexOf("\xff\xf8") : -1);
    // Two reads for each of the 10,001 blocks in the middle row come to 20,002. The row of 100,000
    // blocks can keep within that only by stopping early.
    QVERIFY2(file.reads <= 20002, qPrintable(QString::number(file.reads)));
}

// The fuzz targets' seeds are read here too: whole, each says what it
// decodes to; cut short, it may say less, never read more.
void TestCodecHeaders::fuzzSeedsReadWithinBounds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("whole");
    for (const char* kind : {"flac", "ogg", "mp4"}) {
        const QDir corpus(QStringLiteral(FUZZ_DIR "/%1_corpus").arg(QLatin1String(kind)));
        const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
        // Without this an empty or misplaced folder would add no rows and pass unnoticed.
        QVERIFY2(!names.isEmpty(), qPrintable(corpus.path()));
        for (const QString& name : names) {
            QFile seed(corpus.filePath(name));
            QVERIFY(seed.open(QIODevice::ReadOnly));
            // The kind goes into the row's name because the three folders may hold seeds of the
            // same name. A file name ending in -cut marks a seed that need not decode.
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(kind), name)))
                << seed.readAll() << !name.endsWith(QLatin1String("-cut"));
        }
    }
}

void TestCodecHeaders::fuzzSeedsReadWithinBounds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, whole);
    const CountedBytes file(bytes);
    const CodecHeader header = readCodecHeader(file, readTrackHeader(file));
    if (whole) {
        QVERIFY2(header.damage.isEmpty(), qPrintable(header.damage));
        QVERIFY(header.decoded);
    }
    QVERIFY2(file.largestRead <= kLargestHeaderRead, qPrintable(QString::number(file.largestRead)));
    // Holds for the cut seeds too, where a field that lost its end might otherwise keep the reader
    // going round.
    QVERIFY2(file.reads <= 64, qPrintable(QString::number(file.reads)));
}

// No expected numbers are listed, since an encoder may change them: a 96 kHz source comes out of
// Opus at 48000. Five encoders by five sources, less the one pair skipped, make 24 rows.
void TestCodecHeaders::encoderFilesReadAsTheyDecode_data()
{
    QTest::addColumn<QString>("file");
    using Encoder = AudioFixtures::Encoder;
    const QString stereo = fixtures_->sineWav(QStringLiteral("stereo.wav"), 0.5);
    const QString mono = fixtures_->soxSine(QStringLiteral("mono.wav"), {"-r", "44100", "-b", "16", "-c", "1"}, "0.5");
    const QString surround = fixtures_->soxSine(QStringLiteral("surround.wav"), {"-r", "44100", "-b", "16", "-c", "6"}, "0.5");
    const QString hiRes = fixtures_->soxSine(QStringLiteral("hires.wav"), {"-r", "96000", "-b", "24"}, "0.5");
    const QString low = fixtures_->soxSine(QStringLiteral("low.wav"), {"-r", "16000", "-b", "16", "-c", "1"}, "0.5");
    const struct {
        const char* name;
        Encoder encoder;
        const char* suffix;
    } encoders[] = {{"flac", Encoder::Flac, "flac"},      {"oggenc", Encoder::OggEnc, "ogg"},
                    {"opusenc", Encoder::OpusEnc, "opus"}, {"ffmpeg aac", Encoder::FfmpegAac, "m4a"},
                    {"voaacenc", Encoder::VoAac, "m4a"}};
    const struct {
        const char* name;
        QString wav;
    } sources[] = {{"stereo", stereo}, {"mono", mono}, {"5.1", surround}, {"96 kHz 24-bit", hiRes}, {"16 kHz mono", low}};
    for (const auto& encoder : encoders) {
        for (const auto& source : sources) {
            // voaacenc takes at most two channels.
            if (encoder.encoder == Encoder::VoAac && source.wav == surround)
                continue;
            // Names such as "ffmpeg aac" have spaces, which become hyphens in the file's name,
            // giving ffmpeg-aac-5.1.m4a. The replacement works on a copy because it changes the
            // string in place and name is const.
            const QString name = QStringLiteral("%1-%2.%3").arg(encoder.name, source.name, encoder.suffix);
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(encoder.name, source.name)))
                << fixtures_->encoded(QString(name).replace(' ', '-'), source.wav, encoder.encoder);
        }
    }
}

// The format is worked out from the headers alone and then compared with what a real decoding
// pipeline settles on for the same file. Both results are checked for a value before they are
// dereferenced.
void TestCodecHeaders::encoderFilesReadAsTheyDecode()
{
    QFETCH(QString, file);
    const TrackFile track(QFile::encodeName(file));
    const TrackHeader header = readTrackHeader(track);
    const CodecHeader codec = readCodecHeader(track, header);
    QVERIFY2(codec.damage.isEmpty(), qPrintable(codec.damage));
    const std::optional<TrackFormat> format = readTrackFormat(track, {}, header, codec);
    QVERIFY2(format, "the header said nothing");
    const std::optional<TrackFormat> decoded = gstreamerDecodes(file);
    QVERIFY2(decoded, "GStreamer did not decode it");
    QCOMPARE(format->rate, decoded->rate);
    QCOMPARE(format->channels, decoded->channels);
}

// Three of the damages from the tables above, now written to disk, to show that the reason reaches
// whoever opens the file and is not lost between the header reader and the player.
void TestCodecHeaders::damagedFileIsRefusedAtTheOpen_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QByteArray zeroed = flacFile({});
    zeroed.replace(8, 34, QByteArray(34, '\0'));
    QTest::newRow("FLAC") << fixtures_->bytes("zeroed.flac", zeroed) << "gives no sample rate";
    QTest::newRow("Ogg") << fixtures_->bytes("cut.ogg", oggPage({vorbisIdentification(2, 44100)}).left(40))
                         << "first Ogg page";
    QByteArray claims4GB = lcMp4(4, 2);
    claims4GB.replace(claims4GB.indexOf("moov") - 4, 4, QByteArray::fromHex("fffffff0"));
    QTest::newRow("MP4") << fixtures_->bytes("claims.m4a", claims4GB) << "reaches past the end";
    // Told by GStreamer, as any empty file is.
    QTest::newRow("0-byte Opus") << fixtures_->bytes("empty.opus", {}) << "it is empty";
}

void TestCodecHeaders::damagedFileIsRefusedAtTheOpen()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    // fakesink discards the sound, so no audio device is needed.
    PatientPlayer player(QStringLiteral("fakesink"));
    try {
        player.setFileName(file);
        // Reached only when setFileName returned without throwing.
        QFAIL("a damaged file was opened");
    } catch (const MediaPlayerError& error) {
        // The message has to name the file as well as the reason.
        QVERIFY2(error.message().contains(file) && error.message().contains(reason), qPrintable(error.message()));
    }
    // A refused file leaves nothing loaded behind it, so the player has no length to report.
    QCOMPARE(player.duration(), 0.0);
}

int main(int argc, char* argv[])
{
    // Comes before anything builds a pipeline, and takes GStreamer's own options out of the
    // arguments before Qt Test reads them.
    gst_init(&argc, &argv);
    QCoreApplication app(argc, argv);
    TestCodecHeaders test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_codec_headers.moc"
