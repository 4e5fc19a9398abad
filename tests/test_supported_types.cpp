// The one list of the types the player plays: checked against the desktop's
// own names for them and against the files that declare them to the desktop;
// and a file's type decided as the desktop decides it, on files as encoders
// write them.
#include "platform/files/desktop_type.h"
#include "platform/files/locale_bytes.h"
#include "platform/files/supported_types.h"
#include "support/audio_fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTest>

#include <gst/gst.h>

#include <algorithm>
#include <memory>
#include <sys/stat.h>

namespace {
// A file that cannot be opened gives an empty string, so the lists parsed from it come out empty
// and the comparison with the declared types shows it.
QString textOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList desktopEntryMimeTypes()
{
    const QString entry = textOf(QStringLiteral(TARNWICK_DATA_DIR "/example.brindlecode.Tarnwick.desktop"));
    // MultilineOption lets ^ and $ match at each line instead of only at the ends of the whole
    // text. From "MimeType=audio/flac;audio/mpeg;" the capture splits into two names, and the
    // empty part after the last semicolon is dropped.
    const QRegularExpressionMatch line = QRegularExpression(QStringLiteral("^MimeType=(.*)$"),
                                                            QRegularExpression::MultilineOption).match(entry);
    return line.captured(1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QStringList appStreamMediaTypes()
{
    const QString metainfo = textOf(QStringLiteral(TARNWICK_DATA_DIR "/example.brindlecode.Tarnwick.metainfo.xml"));
    QStringList types;
    // The matches keep the order of the file, which matters because the result is compared as an
    // ordered list.
    for (const QRegularExpressionMatch& match :
         QRegularExpression(QStringLiteral("<mediatype>([^<]*)</mediatype>")).globalMatch(metainfo))
        types.append(match.captured(1));
    return types;
}
}

class TestSupportedTypes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void listNamesTheDesktopsTypes();
    void desktopFilesDeclareTheList();
    void nameAloneTells_data();
    void nameAloneTells();
    void typeAsTheDesktopSeesIt_data();
    void typeAsTheDesktopSeesIt();
    void openedFromOutside_data();
    void openedFromOutside();

private:
    QString copyAs(const QString& source, const QString& name);

    std::unique_ptr<AudioFixtures> files_;
    // Also holds the samples that are not audio: "text", "PNG" and "empty". The data functions
    // look files up by these keys, and a misspelt key gives an empty path.
    QMap<QString, QString> encoded_; // by format
};

// Qt Test runs this once before the other tests and their data functions, so
// typeAsTheDesktopSeesIt_data() can already read encoded_.
void TestSupportedTypes::initTestCase()
{
    files_ = std::make_unique<AudioFixtures>();
    // Made first because the encoders below take this half-second tone as their input.
    const QString wav = files_->sineWav(QStringLiteral("tone.wav"), 0.5);
    using Encoder = AudioFixtures::Encoder;
    encoded_ = {
        {"WAV", wav},
        {"MP3", files_->sineMp3(QStringLiteral("tone.mp3"), 0.5)},
        {"AU", files_->sineAu(QStringLiteral("tone.au"), 0.5)},
        {"FLAC", files_->encoded(QStringLiteral("tone.flac"), wav, Encoder::Flac)},
        {"Vorbis", files_->encoded(QStringLiteral("tone.ogg"), wav, Encoder::OggEnc)},
        {"Opus", files_->encoded(QStringLiteral("tone.opus"), wav, Encoder::OpusEnc)},
        {"FFmpeg AAC", files_->encoded(QStringLiteral("ffmpeg.m4a"), wav, Encoder::FfmpegAac)},
        {"voaacenc AAC", files_->encoded(QStringLiteral("voaac.m4a"), wav, Encoder::VoAac)},
        {"text", files_->bytes(QStringLiteral("notes"), "A list of songs to buy.\n")},
        {"PNG", files_->png(QStringLiteral("cover.png"))},
        {"empty", files_->bytes(QStringLiteral("empty"), {})},
    };
}

// Gives a sample another name without changing its content, so name and content can be set against
// each other. Returns an empty string when the copy fails, which the caller checks.
QString TestSupportedTypes::copyAs(const QString& source, const QString& name)
{
    QDir().mkpath(files_->path(QStringLiteral("as")));
    const QString target = files_->path(QStringLiteral("as/") + name);
    // QFile::copy() refuses to overwrite, and several rows use the same target, such as "song", so
    // the copy of an earlier row has to go first.
    QFile::remove(target);
    return QFile::copy(source, target) ? target : QString();
}

// A slip in a name or a suffix would leave a type undeclared, or a folder's
// files of that type unadded, without anything else failing.
void TestSupportedTypes::listNamesTheDesktopsTypes()
{
    const QMimeDatabase desktop;
    for (const SupportedType& type : supportedTypes()) {
        for (const QString& name : type.mimeTypes) {
            const QMimeType mime = desktop.mimeTypeForName(name);
            // The desktop resolves an alias to its main name, so an alias passes only if the main
            // name is listed for the same type as well.
            QVERIFY2(mime.isValid() && type.mimeTypes.contains(mime.name()),
                     qPrintable(name + QStringLiteral(" is not the desktop's name of a type of ") + type.name));
        }
        for (const QString& suffix : type.suffixes) {
            // A suffix may belong to several types, as .ogg does to audio and video, so it is
            // enough that one of them is in the list.
            const QList<QMimeType> named = desktop.mimeTypesForFileName(QStringLiteral("x.") + suffix);
            QVERIFY2(std::any_of(named.cbegin(), named.cend(),
                                 [&](const QMimeType& mime) { return type.mimeTypes.contains(mime.name()); }),
                     qPrintable(QStringLiteral(".") + suffix + QStringLiteral(" does not name ") + type.name));
        }
    }
}

void TestSupportedTypes::desktopFilesDeclareTheList()
{
    // Both comparisons cover order and number as well as the names: a type added to the list must
    // be put at the same place in both files.
    QCOMPARE(desktopEntryMimeTypes(), declaredMimeTypes());
    QCOMPARE(appStreamMediaTypes(), declaredMimeTypes());
}

// OpenUri answers at once where the name tells; else the disk is read.
void TestSupportedTypes::nameAloneTells_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("told"); // -1: only the content can tell
    // The upper-case suffix checks that case does not matter. This test creates none of the paths
    // under /m, so the answers have to come from the name.
    QTest::newRow(".FLAC") << "/m/A.FLAC" << 1;
    QTest::newRow(".mpga") << "/m/a.mpga" << 1;
    QTest::newRow(".m4a") << "/m/a.m4a" << 1;
    QTest::newRow(".txt") << "/m/a.txt" << 0;
    QTest::newRow(".mp4, a film") << "/m/a.mp4" << 0;
    QTest::newRow(".ogg, audio or a film") << "/m/a.ogg" << -1;
    QTest::newRow(".opus, Opus or plain Ogg audio") << "/m/a.opus" << -1;
    QTest::newRow("no suffix") << "/m/a" << -1;
}

void TestSupportedTypes::nameAloneTells()
{
    QFETCH(QString, name);
    QFETCH(int, told);
    const std::optional<bool> byName = supportedByName(name);
    // The condition asks whether there is an answer, not whether it is true: no answer becomes -1,
    // false becomes 0 and true becomes 1.
    QCOMPARE(byName ? int(*byName) : -1, told);
}

void TestSupportedTypes::typeAsTheDesktopSeesIt_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("supported");
    const QStringList audio{"WAV", "MP3", "AU", "FLAC", "Vorbis", "Opus", "FFmpeg AAC", "voaacenc AAC"};
    for (const QString& format : audio) {
        // The suffix comes from the sample itself: "ffmpeg.m4a" gives the row "FFmpeg AAC as .m4a"
        // with the file name "song.m4a".
        const QString suffix = QFileInfo(encoded_.value(format)).suffix();
        QTest::addRow("%s as .%s", qPrintable(format), qPrintable(suffix)) << format << "song." + suffix << true;
        // mp4mux writes the brand of MP4 video: so the desktop takes it for a film.
        QTest::addRow("%s without a suffix", qPrintable(format)) << format << "song" << (format != "voaacenc AAC");
    }
    QTest::newRow("Vorbis as .oga") << "Vorbis" << "song.oga" << true;
    QTest::newRow("Opus as .ogg") << "Opus" << "song.ogg" << true;
    // Where the name names one type, the desktop goes by it: a file manager
    // offers the player for the text, and playing it tells it is no FLAC.
    QTest::newRow("text as .flac") << "text" << "notes.flac" << true;
    // The reverse of the row above: real FLAC content does not count when the name says plain
    // text.
    QTest::newRow("FLAC as .txt") << "FLAC" << "song.txt" << false;
    // An empty file has no content to judge by, so the suffix alone decides; the same file named
    // "empty" further down is not supported.
    QTest::newRow("empty .opus") << "empty" << "empty.opus" << true;
    QTest::newRow("text") << "text" << "notes" << false;
    QTest::newRow("text as .txt") << "text" << "notes.txt" << false;
    QTest::newRow("empty") << "empty" << "empty" << false;
    QTest::newRow("a cover") << "PNG" << "cover" << false;
    QTest::newRow("a cover as .png") << "PNG" << "cover.png" << false;
}

void TestSupportedTypes::typeAsTheDesktopSeesIt()
{
    QFETCH(QString, format);
    QFETCH(QString, name);
    QFETCH(bool, supported);
    const QString file = copyAs(encoded_.value(format), name);
    // Without this check, a sample that could not be copied might pass for an unsupported file in
    // the rows that expect false.
    QVERIFY(!file.isEmpty());
    QCOMPARE(isOfSupportedType(file), supported);
}

void TestSupportedTypes::openedFromOutside_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("taken");
    // The suffix here is .d, so the folder is not taken for an audio suffix.
    QTest::newRow("a folder") << "folder.mp3.d" << true;
    QTest::newRow("a FLAC without a suffix") << "song" << true;
    QTest::newRow("text") << "notes.txt" << false;
    // The window tells why it cannot add these.
    QTest::newRow("a missing FLAC") << "gone.flac" << true;
    QTest::newRow("a missing playlist file") << "gone.mlt" << true;
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so code
    // that opened it to look at the content would hang the test.
    QTest::newRow("a FIFO named .opus, never opened") << "pipe.opus" << true;
    QTest::newRow("a missing name of no type") << "gone" << false;
    QTest::newRow("a FIFO of no type") << "pipe" << false;
}

void TestSupportedTypes::openedFromOutside()
{
    QFETCH(QString, name);
    QFETCH(bool, taken);
    // The trailing slash lets the names be appended directly.
    const QString root = files_->path(QStringLiteral("outside/"));
    QDir().mkpath(root + QStringLiteral("folder.mp3.d"));
    // These steps run again for every row. From the second row on, the copies and mkfifo fail
    // because their targets exist, which is ignored: the files of the first row serve them all.
    // Nothing creates the "gone" names, so they stay missing.
    QFile::copy(encoded_.value("FLAC"), root + QStringLiteral("song"));
    QFile::copy(encoded_.value("text"), root + QStringLiteral("notes.txt"));
    for (const char* fifo : {"pipe", "pipe.opus"})
        ::mkfifo(toLocaleBytes(root + QLatin1String(fifo)).constData(), 0600);
    const QString path = root + name;
    // The kind is found from the path in locale bytes and passed in beside the path, so folders,
    // FIFOs and missing files reach the decision as what they are.
    QCOMPARE(opensFromOutside(path, fileKindOf(toLocaleBytes(path))), taken);
}

int main(int argc, char* argv[])
{
    // GStreamer removes the options it knows from argc and argv, so it runs before Qt and Qt Test
    // read them.
    gst_init(&argc, &argv);
    QGuiApplication app(argc, argv);
    TestSupportedTypes test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_supported_types.moc"
