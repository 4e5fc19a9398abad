/*
 * Checks how long an MP3 is found to be, from the parsing of one frame header up to the duration a
 * running player shows. Small builders put together frames, stream headers and tags byte by byte,
 * so the expected sample counts follow from the number of frames laid down. The LAME encodes made
 * once at the start are measured against their input's length or against what a decoder gives. The
 * lower tests call the parsing functions on bytes in memory; the later ones write files and drive
 * a player, whose first length may be a guess that a background count replaces. Refused files,
 * shrinking files and counts that outlive their file are covered too.
 */
#include "player/engine/faults/ape_tag_overrun.h"
#include "player/engine/gst_media_player.h"
#include "player/engine/track/mp3_duration.h"
#include "player/engine/track/track_file.h"
#include "player/engine/track/mp3/mp3_frame_header.h"
#include "player/engine/track/mp3/mp3_frame_walk.h"
#include "player/engine/track/mp3/mp3_stream_length.h"
#include "player/engine/track/mp3/mp3_tags.h"
#include "support/patient_player.h"
#include "support/audio_fixtures.h"
#include "support/decoded_length.h"
#include "support/tag_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QRandomGenerator>
#include <QTest>
#include <gst/gst.h>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns expected sample counts into time. The synthetic 48 kHz streams are therefore compared in
// samples and not in nanoseconds.
constexpr int kRate = 44100;
// 132300 samples. That is no multiple of 1152, so a plain count of whole frames cannot yield it;
// the delay and padding have to be taken off.
constexpr quint64 kThreeSeconds = 3 * kRate;
// MPEG-1 layer III, 44.1 kHz, joint stereo: 128 kbit/s unpadded (417 bytes) and padded (418).
const QByteArray kFrame128 = QByteArray::fromHex("fffb9000");
const QByteArray kFrame128Padded = QByteArray::fromHex("fffb9200");
// The same at 48 kHz: 384 bytes, never padded; and 160 kbit/s, 480 bytes.
const QByteArray kFrame48k128 = QByteArray::fromHex("fffb9400");
const QByteArray kFrame48k160 = QByteArray::fromHex("fffba400");

// Zero fill brings the frame to `bytes`, header included. Zeros hold no sync word, so the filling
// cannot be taken for another header. The header passed in may already carry a body, as the Xing
// and VBRI builders do.
QByteArray frame(const QByteArray& header, int bytes)
{
    return header + QByteArray(bytes - header.size(), '\0');
}

QByteArray frames(const QByteArray& header, int bytes, int count)
{
    return frame(header, bytes).repeated(count);
}

// A 417-byte first frame holding a Xing or Info header behind 32 bytes of side information.
QByteArray xingFrame(const char* tag, std::optional<quint32> frameCount, const QByteArray& lameTag = {},
                     std::optional<quint32> byteCount = std::nullopt)
{
    // The flags word has bit 0 for a frame count and bit 1 for a byte count, so it is 0, 1, 2 or 3
    // here. The fields that are present follow in the order of their bits, and an absent one takes
    // no room.
    QByteArray body = QByteArray(32, '\0') + tag + bigEndian32((frameCount ? 1 : 0) | (byteCount ? 2 : 0));
    if (frameCount)
        body += bigEndian32(*frameCount);
    if (byteCount)
        body += bigEndian32(*byteCount);
    // The LAME tag comes straight after the fields present. With a frame count alone it starts at
    // byte 48: 4 of frame header, 32 of side information, then three words of 4.
    body += lameTag;
    return frame(kFrame128 + body, 417);
}

// Delay and padding are 12 bits each, packed into three bytes that stand 21 bytes into the tag.
// For 576 (0x240) and 1000 (0x3E8) the bytes are 24 03 E8. Neither value may exceed 4095: a larger
// padding would run into the low four bits of the delay.
QByteArray lameTag(int delay, int padding)
{
    QByteArray tag = QByteArrayLiteral("LAME3.100") + QByteArray(12, '\0');
    tag += char(delay >> 4);
    tag += char((delay & 0x0F) << 4 | padding >> 8);
    tag += char(padding & 0xFF);
    return tag;
}

// The tag stands at byte 36 of the frame and the frame count at byte 50. The ten zero bytes
// between them fill the fields ahead of the count.
QByteArray vbriFrame(quint32 frameCount)
{
    const QByteArray body = QByteArray(32, '\0') + "VBRI" + QByteArray(10, '\0') + bigEndian32(frameCount);
    return frame(kFrame128 + body, 417);
}

// Bytes that a naive scan takes for audio: two frames in a row.
QByteArray falseFrames()
{
    return frames(kFrame128, 417, 2);
}

QByteArray id3v2Picture(int version, int bytes)
{
    // A fixed seed gives the same picture on each run, so a failure can be repeated.
    QRandomGenerator noise(20261224);
    QByteArray picture(bytes, Qt::Uninitialized);
    for (char& byte : picture)
        byte = char(noise.bounded(256));
    // The false frames overwrite noise in the middle, so the picture keeps its size as long as
    // `bytes` is at least twice their 834 bytes.
    picture.replace(bytes / 2, falseFrames().size(), falseFrames());
    // QByteArrayLiteral takes its length from the literal, so the embedded zero bytes stay; a
    // conversion from a plain C string would stop at the first one.
    const QByteArray content = QByteArrayLiteral("\x00image/jpeg\x00\x03\x00") + picture;
    // ID3v2.4 writes a frame's size with seven bits to the byte, 2.3 with eight. The two agree up
    // to 127 only, so a picture of 2 MB tells whether the version is heeded.
    const QByteArray size = version == 4 ? syncsafe(content.size()) : bigEndian32(content.size());
    return "APIC" + size + QByteArray(2, '\0') + content;
}

// APEv2 with header and footer; a binary item carries bytes that look like frames.
QByteArray apeTag()
{
    const QByteArray value = falseFrames();
    const QByteArray item = littleEndian32(value.size()) + littleEndian32(0x2) + "Cover Art (Front)" + '\0' + value;
    // An APE tag's size field counts the items and the footer but not the header. The item here
    // has 860 bytes (8 of size and flags, 18 of key with its zero, 834 of value), so the field
    // says 892 while the tag takes up 924.
    const quint32 sizeWithFooter = quint32(item.size() + 32);
    auto headerOrFooter = [&](quint32 flags) {
        return "APETAGEX" + littleEndian32(2000) + littleEndian32(sizeWithFooter) + littleEndian32(1)
            + littleEndian32(flags) + QByteArray(8, '\0');
    };
    // Both flag words have bit 31 set, which says that the tag has a header; bit 29 marks which of
    // the two blocks is the header.
    return headerOrFooter(0xA0000000u) + item + headerOrFooter(0x80000000u);
}

// The six digits give the length from LYRICSBEGIN up to the digits themselves, without them or the
// end marker. Here that is 11 + 8 + 10 = 29, written 000029, in a tag of 44 bytes. The size can
// only be found by reading backwards from LYRICS200.
QByteArray lyrics3v2Tag()
{
    const QByteArray fields = "LYRICSBEGIN" + QByteArray("LYR00010") + falseFrames().left(10);
    return fields + QByteArray::number(fields.size()).rightJustified(6, '0') + "LYRICS200";
}

// A file that cannot be opened reads as empty, the same as one with no bytes.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Wants a valid time: GST_CLOCK_TIME_NONE is the largest 64-bit value and would come out as some
// 18 thousand million seconds.
double toSeconds(GstClockTime time)
{
    return double(time) / GST_SECOND;
}

// Narrows the result to its sample count, keeping "no stream" apart from a length of zero. The
// chunk size sets how much is read at a time and must not change the answer, which
// countingInPiecesGivesOneTotal checks.
std::optional<quint64> samplesOf(const TrackBytes& bytes, qsizetype chunkBytes = mp3::kChunkBytes)
{
    const auto length = mp3::streamLength(bytes, chunkBytes);
    return length ? std::optional<quint64>(length->samples) : std::nullopt;
}

std::optional<quint64> samplesOf(const QByteArray& bytes, qsizetype chunkBytes = mp3::kChunkBytes)
{
    return samplesOf(TrackBytesInMemory(bytes), chunkBytes);
}

// Every frame hides three 104-byte frames of 32 kbit/s in its audio: a walk
// that lost its place would count them.
QByteArray framesHidingFrames(int count)
{
    // The hidden headers stand 104 bytes apart, just the length they claim, so each seems
    // confirmed by the next: 100, 204 and 308, with the last ending at 412, inside the 417 bytes
    // of the real frame.
    const QByteArray hidden = QByteArray::fromHex("fffb1000");
    QByteArray stream;
    for (int index = 0; index < count; ++index) {
        QByteArray body = frame(kFrame128, 417);
        for (const int at : {100, 204, 308})
            body.replace(at, 4, hidden);
        stream += body;
    }
    return stream;
}

// A file that has lost everything from `kept` on since its size was taken.
class ShrunkBytes final : public TrackBytes {
public:
    ShrunkBytes(const QByteArray& bytes, qsizetype kept) : size_(bytes.size()), kept_(bytes.left(kept)) {}
    // Goes on telling the size from before the loss, while read() is served from the kept bytes. A
    // reader that trusts the size thus asks for bytes that are gone.
    qsizetype size() const override { return size_; }
    QByteArray read(qsizetype at, qsizetype count) const override { return left_.read(at, count); }

private:
    qsizetype size_;
    QByteArray kept_;
    // Has to be declared after kept_: members are initialised in the order of their declaration,
    // and this one is built from it.
    TrackBytesInMemory left_{kept_};
};

} // namespace

// Qt Test runs the private slots in turn, and a slot whose name ends in _data fills the table for
// the slot it is named after, so such a pair has to be renamed together. The class is declared in
// a source file, which is why its moc output is included at the end.
class TestMp3Duration : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void frameHeader_data();
    void frameHeader();
    void audioRange_data();
    void audioRange();
    void streamRules_data();
    void streamRules();
    void countingInPiecesGivesOneTotal_data();
    void countingInPiecesGivesOneTotal();
    void shrunkFileGivesWhatWasRead_data();
    void shrunkFileGivesWhatWasRead();
    void fileCutUnderTheReaderGivesWhatIsLeft();
    void taggedFileKeepsItsLength_data();
    void taggedFileKeepsItsLength();
    void encodesWithoutHeaderMatchDecodedLength_data();
    void encodesWithoutHeaderMatchDecodedLength();
    void freeFormatSeeksWhereAsked_data();
    void freeFormatSeeksWhereAsked();
    void specialAndMissingFilesHaveNoLength();
    void longFileIsCountedAfterItOpens();
    void guessErrsShort_data();
    void guessErrsShort();
    void countOfAFileLeftIsDropped_data();
    void countOfAFileLeftIsDropped();
    void apeTagsThatCannotBeAreRefused_data();
    void apeTagsThatCannotBeAreRefused();
    void stackedTagsPastTheBoundAreRefused_data();
    void stackedTagsPastTheBoundAreRefused();

private:
    // Made in initTestCase and used by the later slots for paths and for writing files.
    std::unique_ptr<AudioFixtures> files_;
    QString wav_;
};

// Runs once ahead of the other slots, which find the encodes by the names given here. LAME's -t
// leaves out the Xing or Info frame: cbr.mp3 and vbr.mp3 have no count in them, whereas
// vbr-xing.mp3 and cbr-info.mp3 tell their frames, delay and padding.
void TestMp3Duration::initTestCase()
{
    files_ = std::make_unique<AudioFixtures>();
    wav_ = files_->sineWav(QStringLiteral("three.wav"), 3);
    files_->lameMp3(QStringLiteral("cbr.mp3"), wav_, {QStringLiteral("-t"), QStringLiteral("--cbr"), QStringLiteral("-b"), QStringLiteral("128")});
    files_->lameMp3(QStringLiteral("vbr.mp3"), wav_, {QStringLiteral("-t"), QStringLiteral("-V"), QStringLiteral("2")});
    files_->lameMp3(QStringLiteral("vbr-xing.mp3"), wav_, {QStringLiteral("-V"), QStringLiteral("2")});
    files_->lameMp3(QStringLiteral("cbr-info.mp3"), wav_, {QStringLiteral("--cbr"), QStringLiteral("-b"), QStringLiteral("128")});
    // The copies are taken from the two encodes just made, so this loop has to come after them.
    for (const QString& headed : {QStringLiteral("cbr-info.mp3"), QStringLiteral("vbr-xing.mp3")})
        files_->truncatedCopy(files_->path(headed), QStringLiteral("half-") + headed,
                              int(QFileInfo(files_->path(headed)).size() / 2));
    // Bitrate index 0: the frames' length is in no header.
    files_->lameMp3(QStringLiteral("free.mp3"), wav_,
                    {QStringLiteral("--freeformat"), QStringLiteral("-b"), QStringLiteral("640")});
    files_->lameMp3(QStringLiteral("free-no-header.mp3"), wav_,
                    {QStringLiteral("-t"), QStringLiteral("--freeformat"), QStringLiteral("-b"), QStringLiteral("640")});
    files_->lameMp3(QStringLiteral("free-mono.mp3"), wav_,
                    {QStringLiteral("-t"), QStringLiteral("--freeformat"), QStringLiteral("-b"), QStringLiteral("320"),
                     QStringLiteral("-m"), QStringLiteral("m")});
    files_->lameMp3(QStringLiteral("lame-tags.mp3"), wav_,
                    {QStringLiteral("-V"), QStringLiteral("2"), QStringLiteral("--add-id3v2"),
                     QStringLiteral("--tt"), QStringLiteral("A title"), QStringLiteral("--ta"),
                     QStringLiteral("An artist")});
}

// The lengths follow from bitrate and sample rate, rounded down. MPEG-1 layer III has 144 * 128000
// / 44100 = 417 bytes. MPEG-2 layer III has half the samples and so half the factor: 72 * 64000 /
// 22050 = 208.
void TestMp3Duration::frameHeader_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("bytes"); // 0: not a header
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("sampleRate");
    QTest::newRow("mpeg-1 layer III 128k") << kFrame128 << 417 << 1152 << 44100;
    QTest::newRow("mpeg-1 layer III 32k") << QByteArray::fromHex("fffb1000") << 104 << 1152 << 44100;
    QTest::newRow("padded") << kFrame128Padded << 418 << 1152 << 44100;
    QTest::newRow("48 kHz") << kFrame48k128 << 384 << 1152 << 48000;
    QTest::newRow("mpeg-2 layer III 64k") << QByteArray::fromHex("fff38000") << 208 << 576 << 22050;
    QTest::newRow("mpeg-2.5 layer III 64k") << QByteArray::fromHex("ffe38000") << 417 << 576 << 11025;
    QTest::newRow("mpeg-1 layer II 160k") << QByteArray::fromHex("fffd9000") << 522 << 1152 << 44100;
    QTest::newRow("mpeg-1 layer I 288k") << QByteArray::fromHex("ffff9000") << 312 << 384 << 44100;
    QTest::newRow("mpeg-2 layer I padded") << QByteArray::fromHex("fff79200") << 4 * (12 * 144000 / 22050 + 1) << 384 << 22050;
    // From here on each header has one field that yields no frame length, with the others left
    // valid, so that a single check is behind each refusal.
    QTest::newRow("no sync") << QByteArray::fromHex("fefb9000") << 0 << 0 << 0;
    QTest::newRow("reserved version") << QByteArray::fromHex("ffeb9000") << 0 << 0 << 0;
    QTest::newRow("reserved layer") << QByteArray::fromHex("fff99000") << 0 << 0 << 0;
    // Free format is a legal header that does not tell its length. The parser gives nothing for
    // it; streamRules covers how the walk gets the length from the distance between frames.
    QTest::newRow("free format") << QByteArray::fromHex("fffb0000") << 0 << 0 << 0;
    QTest::newRow("bad bitrate") << QByteArray::fromHex("fffbf000") << 0 << 0 << 0;
    QTest::newRow("reserved sample rate") << QByteArray::fromHex("fffb9c00") << 0 << 0 << 0;
}

void TestMp3Duration::frameHeader()
{
    QFETCH(QByteArray, header);
    QFETCH(int, bytes);
    QFETCH(int, samples);
    QFETCH(int, sampleRate);
    // The parser gets a bare pointer without a length, so a row must hold the whole four-byte
    // header even where it is to be refused.
    const auto parsed = mp3::parseFrameHeader(reinterpret_cast<const unsigned char*>(header.constData()));
    QCOMPARE(parsed.has_value(), bytes > 0);
    if (!parsed)
        return;
    QCOMPARE(parsed->bytes, bytes);
    QCOMPARE(parsed->samples, samples);
    QCOMPARE(parsed->sampleRate, sampleRate);
}

// Each row puts tags before or behind the same three frames. Several of them carry bytes that look
// like frames, so a range that is off by a tag would let false audio in.
void TestMp3Duration::audioRange_data()
{
    QTest::addColumn<QByteArray>("front");
    QTest::addColumn<QByteArray>("back");
    const QByteArray v23 = id3v2Tag(3, textFrames(3));
    QTest::newRow("no tags") << QByteArray() << QByteArray();
    QTest::newRow("id3v2.3") << v23 << QByteArray();
    QTest::newRow("id3v2.4 with footer") << id3v2Tag(4, textFrames(4), true) << QByteArray();
    QTest::newRow("two id3v2 tags") << v23 + id3v2Tag(4, textFrames(4)) << QByteArray();
    QTest::newRow("id3v1") << QByteArray() << id3v1Tag();
    QTest::newRow("apev2") << QByteArray() << apeTag();
    QTest::newRow("apev2 then id3v1") << v23 << apeTag() + id3v1Tag();
    QTest::newRow("lyrics3 v2 then id3v1") << QByteArray() << lyrics3v2Tag() + id3v1Tag();
    // A tag behind the audio is met from the end of the file, where only its footer can announce
    // it; hence the `true` for a footer.
    QTest::newRow("id3v2 appended") << QByteArray() << id3v2Tag(4, textFrames(4), true);
}

void TestMp3Duration::audioRange()
{
    QFETCH(QByteArray, front);
    QFETCH(QByteArray, back);
    const QByteArray audio = frames(kFrame128, 417, 3);
    const QByteArray file = front + audio + back;
    const mp3::TagLayout tags = mp3::walkTags(TrackBytesInMemory(file));
    // The range is half open. With no tags it runs from 0 to 1251, three frames of 417 bytes, and
    // a tag in front shifts both ends by its size.
    QCOMPARE(tags.audio.begin, front.size());
    QCOMPARE(tags.audio.end, front.size() + audio.size());
    QVERIFY(!tags.apeTagOverruns && !tags.tooManyTags);
}

// Rows show which bytes count as frames, then when a header's count is believed. The file's size
// is weighed against the count: if they agree closely the count stands, if not the frames are
// walked. countingInPiecesGivesOneTotal runs on the same rows.
void TestMp3Duration::streamRules_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("samples"); // -1: no stream
    const QByteArray three = frames(kFrame128, 417, 3);
    QTest::newRow("frames walked") << three << qint64(3 * 1152);
    QTest::newRow("padded frames walked") << frame(kFrame128, 417) + frame(kFrame128Padded, 418) + frame(kFrame128, 417)
                                          << qint64(3 * 1152);
    QTest::newRow("garbage between frames passed over")
        << frames(kFrame128, 417, 2) + QByteArray(100, '\x55') + three << qint64(5 * 1152);
    // The four stray bytes claim a frame of 417 bytes, but no header follows at that distance,
    // since the real frames start at bytes 24, 441 and 858. Taking the claim at its word would
    // lose the first real frame.
    QTest::newRow("lone sync word before the stream") << kFrame128 + QByteArray(20, '\x11') + three << qint64(3 * 1152);
    QTest::newRow("truncated last frame left out") << three + frame(kFrame128, 417).left(200) << qint64(3 * 1152);
    // The frames at the front settle the sample rate. The 48 kHz frame in the middle is passed
    // over like garbage and the walk finds its place again behind it: 3 + 3 frames.
    QTest::newRow("a frame of another sample rate is garbage")
        << three + frame(kFrame48k128, 384) + three << qint64(6 * 1152);
    QTest::newRow("no frames") << QByteArray(5000, '\x20') << qint64(-1);
    // Bitrate index 0: the first two frames tell their length.
    const QByteArray freeFormat = QByteArray::fromHex("fffb0000");
    const QByteArray freeFormatPadded = QByteArray::fromHex("fffb0200");
    // At 44.1 kHz the highest layer III bitrate with an index, 320 kbit/s, makes frames of 1044
    // bytes. Free format may go beyond that, so the search for the second frame must not stop
    // there.
    QTest::newRow("free format frames walked") << frames(freeFormat, 2500, 10) << qint64(10 * 1152);
    QTest::newRow("free format padded frames walked")
        << frame(freeFormat, 600) + frame(freeFormatPadded, 601) + frames(freeFormat, 600, 2) + frame(freeFormatPadded, 601)
        << qint64(5 * 1152);
    // The distance between the first two headers is 601, of which one byte is the first frame's
    // padding. The unpadded length is therefore 600; using 601 would miss the frames that follow.
    QTest::newRow("free format first frame padded") << frame(freeFormatPadded, 601) + frames(freeFormat, 600, 3)
                                                    << qint64(4 * 1152);
    QTest::newRow("a frame of a bitrate index in free format is garbage")
        << frames(freeFormat, 600, 3) + frame(kFrame128, 417) + frames(freeFormat, 600, 3) << qint64(6 * 1152);
    // 1000 frames of 384 bytes make 384000 bytes. The next row has just as many bytes but 500 + 4
    // + 495 = 999 frames, so a count made by dividing the size would pass here and fail there.
    QTest::newRow("48 kHz cbr") << frames(kFrame48k128, 384, 1000) << qint64(1000 * 1152);
    // 4 frames of 480 bytes take as many bytes as 5 of 384: the byte length misleads.
    QTest::newRow("48 kHz vbr whose length is whole 384-byte frames")
        << frames(kFrame48k128, 384, 500) + frames(kFrame48k160, 480, 4) + frames(kFrame48k128, 384, 495)
        << qint64(999 * 1152);
    // The counted frames are all unpadded: a header's count stands for them
    // when the file's bytes agree, and the frames are walked when not.
    const QByteArray thousand = frames(kFrame128, 417, 1000);
    // Trims 1576 samples where both ends of the stream are there.
    const QByteArray gapless = lameTag(576, 1000);
    // The count is that of the frames behind the header frame. The header frame itself holds no
    // sound and adds nothing to the length.
    QTest::newRow("xing frame count") << xingFrame("Xing", 1000) + thousand << qint64(1000 * 1152);
    QTest::newRow("info frame count less lame delay and padding")
        << xingFrame("Info", 1000, gapless) + thousand << qint64(1000 * 1152 - 1576);
    QTest::newRow("xing frame and byte count") << xingFrame("Xing", 1000, {}, 1000 * 417) + thousand
                                               << qint64(1000 * 1152);
    // The flags are 0, so there is no count to use and the walk decides. It has to leave the
    // header frame out: 3 frames, not 4.
    QTest::newRow("xing without frame count: the frames after it walked") << xingFrame("Xing", std::nullopt) + three
                                                                          << qint64(3 * 1152);
    QTest::newRow("vbri frame count") << vbriFrame(1000) + thousand << qint64(1000 * 1152);
    QTest::newRow("xing behind id3v2") << id3v2Tag(3, textFrames(3)) + xingFrame("Xing", 1000) + thousand
                                       << qint64(1000 * 1152);
    // Half the frames are left, so the count of 1000 is dropped. The start is still there and
    // loses the delay of 576 and the 529 samples a layer III decoder adds; the end with its
    // padding is gone, so nothing is taken off there: 576000 - 1105 = 574895.
    QTest::newRow("count of a file cut in half: walked, the delay trimmed")
        << xingFrame("Info", 1000, gapless) + thousand.left(500 * 417) << qint64(500 * 1152 - 576 - 529);
    // The largest 32-bit count must neither be believed nor overflow on its way to being compared
    // with the size.
    QTest::newRow("largest count: walked") << xingFrame("Xing", 0xFFFFFFFFu) + thousand << qint64(1000 * 1152);
    // A byte count that fits the file does not vouch for the frame count next to it.
    QTest::newRow("largest count with the true byte count: walked")
        << xingFrame("Xing", 0xFFFFFFFFu, {}, 1000 * 417) + thousand << qint64(1000 * 1152);
    QTest::newRow("count of one: walked") << xingFrame("Xing", 1) + thousand << qint64(1000 * 1152);
    QTest::newRow("vbri count past the bytes: walked") << vbriFrame(2000) + thousand << qint64(1000 * 1152);
    // A small disagreement is let pass, and then the header wins: the length is that of 1003
    // frames though 1000 are there.
    QTest::newRow("count within a few frames of the bytes") << xingFrame("Xing", 1003) + thousand
                                                            << qint64(1003 * 1152);
    // The byte count is twice the truth, so the frames are walked. The walk finds the 1000 frames
    // the header names, which shows the file to be whole, and so both the delay and the padding
    // come off.
    QTest::newRow("a wrong byte count, but the walk meets the frame count: trimmed")
        << xingFrame("Info", 1000, gapless, 2000 * 417) + thousand << qint64(1000 * 1152 - 1576);
}

void TestMp3Duration::streamRules()
{
    QFETCH(QByteArray, file);
    QFETCH(qint64, samples);
    const auto length = mp3::streamLength(TrackBytesInMemory(file));
    QCOMPARE(length.has_value(), samples >= 0);
    if (length)
        QCOMPARE(qint64(length->samples), samples);
}

void TestMp3Duration::countingInPiecesGivesOneTotal_data()
{
    // Brings its two columns along with its rows, so the rows added below must fill `samples` too.
    // This test does not fetch that column, and the -2 is only a filler.
    streamRules_data();
    QTest::newRow("frames hiding frames") << framesHidingFrames(300) << qint64(300 * 1152);
    for (const char* encode : {"cbr.mp3", "vbr.mp3", "vbr-xing.mp3", "cbr-info.mp3", "lame-tags.mp3",
                               "half-cbr-info.mp3", "half-vbr-xing.mp3", "free.mp3", "free-no-header.mp3"})
        QTest::newRow(encode) << readFile(files_->path(QString::fromLatin1(encode))) << qint64(-2);
}

// Read in one, two or three pieces, or in chunks smaller than a frame, a
// file's frames are each counted once.
void TestMp3Duration::countingInPiecesGivesOneTotal()
{
    QFETCH(QByteArray, file);
    // A chunk one byte larger than the file takes it in a single read, which gives the total the
    // others are held to.
    const auto whole = samplesOf(file, file.size() + 1);
    // Rounding up keeps the pieces at two and three, with no small remainder: 1251 bytes are read
    // in chunks of 626 or 417. Chunks of 100 bytes split a frame, and chunks of one byte split
    // even its header.
    for (const qsizetype chunk : {(file.size() + 1) / 2, (file.size() + 2) / 3, qsizetype(100), qsizetype(1)})
        QCOMPARE(samplesOf(file, chunk), whole);
}

void TestMp3Duration::shrunkFileGivesWhatWasRead_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qsizetype>("kept");
    const QByteArray thousand = frames(kFrame128, 417, 1000);
    QTest::newRow("to half, at a frame") << thousand << qsizetype(500 * 417);
    QTest::newRow("to half, within a frame") << thousand << qsizetype(500 * 417 + 200);
    // The header frame takes 417 of the kept bytes, so 299 frames of sound are left.
    QTest::newRow("behind a header without a count") << xingFrame("Xing", std::nullopt) + thousand
                                                     << qsizetype(300 * 417);
    // The front tag stays and the two at the end are lost, while the size still counts them. A
    // search for tags at the end finds nothing to read there.
    QTest::newRow("tags lost") << id3v2Tag(3, textFrames(3)) + thousand + apeTag() + id3v1Tag()
                               << qsizetype(id3v2Tag(3, textFrames(3)).size() + 700 * 417);
    QTest::newRow("to the first frame") << thousand << qsizetype(417);
    QTest::newRow("to nothing") << thousand << qsizetype(0);
}

// The length is that of the bytes still there, as if the file had been that short.
void TestMp3Duration::shrunkFileGivesWhatWasRead()
{
    QFETCH(QByteArray, file);
    QFETCH(qsizetype, kept);
    const ShrunkBytes shrunk(file, kept);
    // A chunk of 4096 bytes holds fewer than ten frames, so the loss is met in the middle of the
    // count and not in the first read.
    QCOMPARE(samplesOf(shrunk, 4096), samplesOf(file.left(kept)));
}

// A file cut while it is read, as another program may: with a memory map the
// reader would die of SIGBUS.
void TestMp3Duration::fileCutUnderTheReaderGivesWhatIsLeft()
{
    const QByteArray audio = readFile(files_->path(QStringLiteral("vbr.mp3")));
    const QString path = files_->bytes(QStringLiteral("cut.mp3"), audio);
    // Opened before the cut, so the reader holds the file while it shrinks. The same reader serves
    // both cuts below.
    const TrackFile file(QFile::encodeName(path));
    QCOMPARE(file.refusal(), QString());
    QVERIFY(QFile::resize(path, audio.size() / 2));
    QCOMPARE(samplesOf(file), samplesOf(audio.left(audio.size() / 2)));
    // With nothing left there is no length at all, which is not the same as a length of zero.
    QVERIFY(QFile::resize(path, 0));
    QCOMPARE(samplesOf(file), std::nullopt);
}

void TestMp3Duration::taggedFileKeepsItsLength_data()
{
    QTest::addColumn<QString>("encode");
    QTest::addColumn<QByteArray>("front");
    QTest::addColumn<QByteArray>("back");
    for (const QString& encode : {QStringLiteral("cbr.mp3"), QStringLiteral("vbr.mp3"), QStringLiteral("vbr-xing.mp3")}) {
        // Has to live as long as `name`, which points into it.
        const QByteArray nameBytes = encode.toUtf8();
        const char* name = nameBytes.constData();
        QTest::addRow("%s id3v2.3 text frames", name) << encode << id3v2Tag(3, textFrames(3)) << QByteArray();
        QTest::addRow("%s id3v2.4 text frames", name) << encode << id3v2Tag(4, textFrames(4)) << QByteArray();
        // 2 << 20 is 2097152 bytes of noise with two false frames in the middle, so the tag has to
        // be skipped by its size; a scan through it would find audio.
        QTest::addRow("%s id3v2.3 2 MB cover picture", name)
            << encode << id3v2Tag(3, textFrames(3) + id3v2Picture(3, 2 << 20)) << QByteArray();
        QTest::addRow("%s id3v2.4 2 MB cover picture", name)
            << encode << id3v2Tag(4, textFrames(4) + id3v2Picture(4, 2 << 20)) << QByteArray();
        QTest::addRow("%s id3v2 and id3v1", name) << encode << id3v2Tag(3, textFrames(3)) << id3v1Tag();
        QTest::addRow("%s apev2 at the end", name) << encode << QByteArray() << apeTag();
        QTest::addRow("%s lyrics3 and id3v1", name) << encode << QByteArray() << lyrics3v2Tag() + id3v1Tag();
    }
}

// The tags change nothing: the length is the one of the untagged encode.
void TestMp3Duration::taggedFileKeepsItsLength()
{
    QFETCH(QString, encode);
    QFETCH(QByteArray, front);
    QFETCH(QByteArray, back);
    const QByteArray audio = readFile(files_->path(encode));
    const auto untagged = samplesOf(audio);
    // Guards the dereference below and shows that the encode was read and has a length to compare
    // with.
    QVERIFY(untagged);
    QCOMPARE(samplesOf(front + audio + back), untagged);
    const QString tagged = files_->bytes(QStringLiteral("tagged.mp3"), front + audio + back);
    // The product of samples and nanoseconds is formed without overflow and the quotient rounded
    // down: 132300 samples give exactly 3000000000 ns. The comparison is exact, so mp3Duration has
    // to round the same way.
    QCOMPARE(mp3Duration(QFile::encodeName(tagged)), gst_util_uint64_scale(*untagged, GST_SECOND, kRate));
}

// With a LAME tag the length is known beforehand, three seconds to the nanosecond. Without one, or
// with half of the file gone, the decoder's output is the measure.
void TestMp3Duration::encodesWithoutHeaderMatchDecodedLength_data()
{
    QTest::addColumn<QString>("encode");
    QTest::addColumn<qint64>("samples"); // -1: as decoded
    QTest::newRow("cbr without header") << QStringLiteral("cbr.mp3") << qint64(-1);
    QTest::newRow("vbr without header") << QStringLiteral("vbr.mp3") << qint64(-1);
    // LAME's tag names the delay and padding, so the input's own length is left.
    QTest::newRow("vbr with xing and lame tag") << QStringLiteral("vbr-xing.mp3") << qint64(kThreeSeconds);
    QTest::newRow("cbr with info and lame tag") << QStringLiteral("cbr-info.mp3") << qint64(kThreeSeconds);
    QTest::newRow("lame's own id3v2 and id3v1 tags") << QStringLiteral("lame-tags.mp3") << qint64(kThreeSeconds);
    // Cut in half, each keeps a header that counts the whole: what is left decodes.
    QTest::newRow("cbr with info, cut in half") << QStringLiteral("half-cbr-info.mp3") << qint64(-1);
    QTest::newRow("vbr with xing, cut in half") << QStringLiteral("half-vbr-xing.mp3") << qint64(-1);
    QTest::newRow("free format with info and lame tag") << QStringLiteral("free.mp3") << qint64(kThreeSeconds);
    QTest::newRow("free format without header") << QStringLiteral("free-no-header.mp3") << qint64(-1);
    QTest::newRow("free format mono without header") << QStringLiteral("free-mono.mp3") << qint64(-1);
}

void TestMp3Duration::encodesWithoutHeaderMatchDecodedLength()
{
    QFETCH(QString, encode);
    QFETCH(qint64, samples);
    const GstClockTime duration = mp3Duration(QFile::encodeName(files_->path(encode)));
    // Checked first, because GST_CLOCK_TIME_NONE would otherwise go into the arithmetic below as a
    // huge number.
    QVERIFY(GST_CLOCK_TIME_IS_VALID(duration));
    if (samples >= 0) {
        QCOMPARE(duration, gst_util_uint64_scale(quint64(samples), GST_SECOND, kRate));
        return;
    }
    // Exact to the sample: every frame of the file decodes.
    const double decoded = decodedSeconds(files_->path(encode));
    // The tolerance is less than one sample, about 23 microseconds, which leaves room for rounding
    // but not for a frame of 1152 samples too many.
    QVERIFY2(qAbs(double(duration) / GST_SECOND - decoded) < 1.0 / kRate,
             qPrintable(QStringLiteral("%1 against %2").arg(double(duration) / GST_SECOND).arg(decoded)));
}

void TestMp3Duration::freeFormatSeeksWhereAsked_data()
{
    QTest::addColumn<QString>("encode");
    QTest::newRow("with info and lame tag") << QStringLiteral("free.mp3");
    QTest::newRow("without header") << QStringLiteral("free-no-header.mp3");
}

// With its length known, the player seeks in it and plays on from there to the end.
void TestMp3Duration::freeFormatSeeksWhereAsked()
{
    QFETCH(QString, encode);
    // With sync=true the sink keeps to the clock, so the position moves at the speed of sound
    // played. Without it the file would run to its end at once and the position after the seek
    // could not be watched.
    PatientPlayer player(QStringLiteral("fakesink sync=true"));
    QSignalSpy ends(&player, &MediaPlayer::EndOfStream);
    player.setFileName(files_->path(encode));
    QCOMPARE(player.duration(), toSeconds(mp3Duration(QFile::encodeName(files_->path(encode)))));
    player.setCurrentPosition(2.0);
    QCOMPARE(player.currentPosition(), 2.0);
    player.play();
    // Passing 2.2 shows that playing goes on from the place asked for; the next check shows that
    // this was not the end of the stream. Some 0.8 seconds remain then, well within the wait.
    QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() >= 2.2, 5000);
    QCOMPARE(ends.count(), 0);
    QVERIFY(ends.wait(5000));
    // An end that came near 2.9 or later means the rest of the file was played through, not broken
    // off.
    QVERIFY2(player.currentPosition() >= 2.9, qPrintable(QString::number(player.currentPosition())));
}

void TestMp3Duration::specialAndMissingFilesHaveNoLength()
{
    QCOMPARE(mp3Duration(QFile::encodeName(files_->path(QStringLiteral("missing.mp3")))), GST_CLOCK_TIME_NONE);
    QCOMPARE(mp3Duration(QFile::encodeName(files_->bytes(QStringLiteral("empty.mp3"), {}))), GST_CLOCK_TIME_NONE);
    // A pipe is not waited on.
    const QByteArray fifo = QFile::encodeName(files_->path(QStringLiteral("pipe.mp3")));
    // No one opens the pipe for writing, so an ordinary blocking open for reading would hang here
    // and the test with it.
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    QCOMPARE(mp3Duration(fifo), GST_CLOCK_TIME_NONE);
}

// The names of the threads the player starts that live now: the engine's,
// and the pool's that opens files and counts lengths. (GStreamer keeps its
// own streaming threads idle for reuse; they hold nothing of the player.)
QStringList playerThreads()
{
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        // A thread may end between the listing and the open; its entry is then gone and is passed
        // over.
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        // The kernel ends the name with a line feed, hence the trimming. It also keeps at most 15
        // characters, which "Thread (pooled)" just fills; a longer name would have to be compared
        // in its cut form.
        const QString name = QString::fromUtf8(comm.readAll()).trimmed();
        if (name == QLatin1String("engine") || name == QLatin1String("Thread (pooled)"))
            names << name;
    }
    return names;
}

// Its first part is at 320 kbit/s, far more than the rest: a guess from it is short.
QByteArray fileWhoseStartMisleads()
{
    // 417600 bytes at the high bitrate and 1668000 at the low one. Were it all like the start, the
    // file would hold about 1997 frames or 52 seconds; in truth it has 4400 frames, about 115
    // seconds.
    return frames(QByteArray::fromHex("fffbe000"), 1044, 400) + frames(kFrame128, 417, 4000);
}

void TestMp3Duration::longFileIsCountedAfterItOpens()
{
    const QString path = files_->bytes(QStringLiteral("long.mp3"), fileWhoseStartMisleads());
    const GstClockTime exact = mp3Duration(QFile::encodeName(path));
    PatientPlayer player(QStringLiteral("fakesink"));
    // Set up before the file is opened, so that the signal cannot come unseen.
    QSignalSpy told(&player, &MediaPlayer::durationChanged);
    player.setFileName(path);
    const double guess = player.duration();
    // The gap of ten seconds shows that the count has not yet replaced the guess, so the signal
    // awaited next is what brings the exact length.
    QVERIFY2(guess > 0 && guess < toSeconds(exact) - 10, qPrintable(QString::number(guess)));
    QVERIFY(told.wait(5000));
    // The exact length is told once, in the signal as well as through duration().
    QCOMPARE(told.count(), 1);
    QCOMPARE(told[0][0].toDouble(), toSeconds(exact));
    QCOMPARE(player.duration(), toSeconds(exact));
}

// The two starts mislead in opposite directions. The quiet one has 5000 frames, about 131 seconds,
// in 2400000 bytes; taking its first 104-byte frames for the whole would give over 600 seconds,
// and a seek could then aim far past the end.
void TestMp3Duration::guessErrsShort_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("loud start") << fileWhoseStartMisleads();
    // A quiet start at 32 kbit/s, then 320: both GStreamer's estimate and the scaled head are long.
    QTest::newRow("quiet start") << frames(QByteArray::fromHex("fffb1000"), 104, 3000)
            + frames(QByteArray::fromHex("fffbe000"), 1044, 2000);
}

// A seek made on the length shown before the count ends stays inside the file.
void TestMp3Duration::guessErrsShort()
{
    QFETCH(QByteArray, file);
    const QString path = files_->bytes(QStringLiteral("guessed.mp3"), file);
    const GstClockTime exact = mp3Duration(QFile::encodeName(path));
    PatientPlayer player(QStringLiteral("fakesink"));
    player.setFileName(path);
    // The guess can be read only while the count runs. Were it over, the exact length would be
    // compared with itself.
    QVERIFY(player.isCountingDuration());
    const double guess = player.duration();
    QVERIFY2(guess > 0 && guess <= toSeconds(exact), qPrintable(QString::number(guess)));
}

void TestMp3Duration::countOfAFileLeftIsDropped_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("another file opened") << QStringLiteral("open");
    QTest::newRow("closed") << QStringLiteral("close");
    QTest::newRow("player gone") << QStringLiteral("destroy");
}

// Whatever comes after the file, the count that was running for it is not
// told; a player that goes leaves no thread of its own behind.
void TestMp3Duration::countOfAFileLeftIsDropped()
{
    QFETCH(QString, then);
    const QString path = files_->bytes(QStringLiteral("long.mp3"), fileWhoseStartMisleads());
    // Held by pointer so that the "destroy" row can end the player in the middle of the test; the
    // spy outlives it and can still be asked.
    auto player = std::make_unique<PatientPlayer>(QStringLiteral("fakesink"));
    QSignalSpy told(player.get(), &MediaPlayer::durationChanged);
    player->setFileName(path);
    // The count and the engine's thread have to be there before the file is left. Otherwise the
    // silence and the missing threads checked below would show nothing.
    QVERIFY(player->isCountingDuration());
    QVERIFY(playerThreads().contains(QStringLiteral("engine")));
    if (then == QStringLiteral("open"))
        player->setFileName(files_->path(QStringLiteral("cbr.mp3")));
    else if (then == QStringLiteral("close"))
        player->setFileName(QString());
    else
        player.reset();
    // Joined, a thread is gone once the system has reaped it, a moment later.
    if (!player)
        QTRY_COMPARE(playerThreads(), QStringList());
    // Gives a count that was not dropped the time to report before the signals are counted.
    QTest::qWait(500);
    QCOMPARE(told.count(), 0);
    // The player shows the length of what it holds now: that of the short file, which came without
    // a signal, or 0 when closed.
    if (player)
        QCOMPARE(player->duration(), then == QStringLiteral("open") ? toSeconds(mp3Duration(QFile::encodeName(files_->path(QStringLiteral("cbr.mp3"))))) : 0.0);
}

void TestMp3Duration::apeTagsThatCannotBeAreRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("refused");
    const QByteArray audio = readFile(files_->path(QStringLiteral("cbr.mp3")));
    QTest::newRow("no tag") << audio << false;
    QTest::newRow("sound tag with header and footer") << audio + apeTag() << false;
    QTest::newRow("sound tag in front of id3v1") << audio + apeTag() + id3v1Tag() << false;
    // GStreamer passes over a tag too small to hold its own footer and plays the file.
    QTest::newRow("footer claiming nothing") << audio + apeHeaderOrFooter(0, 0) << false;
    // The size takes in the 32 bytes of the footer itself. The file has audio.size() + 32 bytes,
    // so a tag of audio.size() + 33 would start one byte before it, the smallest overrun there is.
    QTest::newRow("footer reaching before the file") << audio + apeHeaderOrFooter(quint32(audio.size()) + 33, 0) << true;
    QTest::newRow("header reaching past the file") << apeHeaderOrFooter(quint32(audio.size()) + 33, 0) + audio << true;
    // Adding the 32 bytes of a header to these sizes wraps in 32 bits: 0xFFFFFFE0 becomes 0 and
    // 0xFFFFFFFF becomes 31. A bounds check made on such a sum would see a tiny tag.
    for (const quint32 size : {0xFFFFFFE0u, 0xFFFFFFFFu}) {
        for (const NamedFile& file : wrappingApeFiles(audio, size))
            QTest::newRow(file.name.constData()) << file.bytes << true;
    }
}

// The player refuses what would take GStreamer down, as a file that cannot
// be opened, and plays the rest.
void TestMp3Duration::apeTagsThatCannotBeAreRefused()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, refused);
    // The walk's verdict is checked by itself first, so a failure tells whether the walk or the
    // player is at odds with the row.
    QCOMPARE(mp3::walkTags(TrackBytesInMemory(file)).apeTagOverruns, refused);
    const QString path = files_->bytes(QStringLiteral("ape.mp3"), file);
    PatientPlayer player(QStringLiteral("fakesink"));
    try {
        // A refusal arrives as an exception out of this call, so the next line is reached only by
        // a file that was taken.
        player.setFileName(path);
        QVERIFY(!refused);
        QVERIFY(player.duration() > 2.9);
    } catch (const MediaPlayerError& error) {
        QVERIFY2(refused, qPrintable(error.message()));
        QVERIFY2(error.message().contains(QStringLiteral("APEv2 tag")), qPrintable(error.message()));
        // After a refusal the player holds no file, not the one it turned down.
        QVERIFY(player.fileName().isEmpty());
    }
}

// Tags that take no bytes of their own, stacked `count` deep.
QByteArray emptyId3v2Headers(int count)
{
    return id3v2Tag(3, {}).repeated(count);
}

QByteArray emptyLyrics3Trailers(int count)
{
    // Six zeros as the size and the end marker: 15 bytes that claim no fields at all, so each
    // trailer moves the walk on by itself alone.
    return QByteArrayLiteral("000000LYRICS200").repeated(count);
}

QByteArray emptyId3v2Footers(int count)
{
    // Keeps the ten-byte footer and drops the header. A footer of size zero still stands for a
    // header of ten bytes ahead of it, so a walk from the back steps over 20 bytes at a time.
    return id3v2Tag(4, {}, true).right(10).repeated(count);
}

void TestMp3Duration::stackedTagsPastTheBoundAreRefused_data()
{
    QTest::addColumn<QByteArray>("front");
    QTest::addColumn<QByteArray>("back");
    QTest::addColumn<bool>("refused");
    constexpr int kHostile = 100000;
    // Each footer claims itself and the one before it.
    const int footersAtTheBound = 2 * mp3::kMostTagsAtAnEnd;
    // The bound itself is still accepted, at the front as at the back; the row with one header
    // more marks where refusal begins.
    QTest::newRow("empty id3v2 headers, as many as walked") << emptyId3v2Headers(mp3::kMostTagsAtAnEnd) << QByteArray() << false;
    QTest::newRow("lyrics3 trailers, as many as walked") << QByteArray() << emptyLyrics3Trailers(mp3::kMostTagsAtAnEnd) << false;
    QTest::newRow("id3v2 footers, as many as walked") << QByteArray() << emptyId3v2Footers(footersAtTheBound) << false;
    QTest::newRow("one empty id3v2 header more") << emptyId3v2Headers(mp3::kMostTagsAtAnEnd + 1) << QByteArray() << true;
    QTest::newRow("100000 empty id3v2 headers") << emptyId3v2Headers(kHostile) << QByteArray() << true;
    QTest::newRow("100000 lyrics3 trailers") << QByteArray() << emptyLyrics3Trailers(kHostile) << true;
    QTest::newRow("100000 id3v2 footers") << QByteArray() << emptyId3v2Footers(kHostile) << true;
    QTest::newRow("100000 id3v1 tags") << QByteArray() << id3v1Tag().repeated(kHostile) << true;
}

// No sound file stacks more tags than the walk takes: one that does is
// refused at once, and the walk's bytes stay in the file.
void TestMp3Duration::stackedTagsPastTheBoundAreRefused()
{
    QFETCH(QByteArray, front);
    QFETCH(QByteArray, back);
    QFETCH(bool, refused);
    const QByteArray audio = readFile(files_->path(QStringLiteral("cbr.mp3")));
    const QByteArray file = front + audio + back;
    const mp3::TagLayout tags = mp3::walkTags(TrackBytesInMemory(file));
    QCOMPARE(tags.tooManyTags, refused);
    // The refusal text and the flag have to agree: text if there are too many tags, none
    // otherwise.
    QCOMPARE(tagRefusal(tags).isEmpty(), !refused);
    // Holds for refused files as well. A walk that gives up early may leave tags inside the range,
    // but it must not cut into the audio.
    QVERIFY(tags.audio.begin <= front.size() && tags.audio.end >= front.size() + audio.size());
    if (!refused) {
        QCOMPARE(tags.audio.begin, front.size());
        QCOMPARE(tags.audio.end, front.size() + audio.size());
    }
    PatientPlayer player(QStringLiteral("fakesink"));
    try {
        player.setFileName(files_->bytes(QStringLiteral("stacked.mp3"), file));
        QVERIFY(!refused);
        // The stacked tags add nothing to the length: it is that of the bare encode.
        QCOMPARE(player.duration(), toSeconds(mp3Duration(QFile::encodeName(files_->path(QStringLiteral("cbr.mp3"))))));
    } catch (const MediaPlayerError& error) {
        QVERIFY2(refused, qPrintable(error.message()));
        QVERIFY2(error.message().contains(QStringLiteral("tags")), qPrintable(error.message()));
    }
}

// A main of its own, because GStreamer has to be initialised before a test uses it; gst_init also
// takes its own options out of the arguments before Qt sees the rest. The application object is
// needed for the event loop that the waits on signals run in. The result of qExec becomes the exit
// code, zero when no test failed.
int main(int argc, char* argv[])
{
    gst_init(&argc, &argv);
    QCoreApplication app(argc, argv);
    TestMp3Duration test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_mp3_duration.moc"
