// The picture embedded in a track, written out for the desktop while the
// track is open, through the real player; the runtime folder is a private one.
#include "player/engine/cover_picture.h"
#include "support/audio_fixtures.h"
#include "support/patient_player.h"
#include "support/tag_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>
#include <sys/stat.h>

namespace {
// With sync=false the sink does not wait for the clock, so data is taken as quickly as it can be
// decoded. The tests that only open tracks use it.
const QString kAsFastAsPossible = QStringLiteral("fakesink sync=false");
// With sync=true the sink holds each buffer until its time on the clock. followsAJoin needs this,
// because the next file has to be named while the first is still playing.
const QString kRealTime = QStringLiteral("fakesink sync=true");
// An upper bound in milliseconds for the join, well above the three seconds the first track lasts;
// a join that never comes fails the test instead of hanging it.
constexpr int kJoinTimeoutMs = 20000;

// A file that cannot be opened reads as empty, so comparing it with a real picture fails the
// check.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Goes through QUrl rather than cutting off the scheme, so percent-encoded characters in the path
// are decoded as well.
QString pictureFile(const QString& url)
{
    return QUrl(url).toLocalFile();
}

// A FLAC picture block, as Vorbis comments carry it (METADATA_BLOCK_PICTURE).
QByteArray flacPictureBlock(const QByteArray& png)
{
    // The fields in order: type 3 for the front cover, the MIME type behind its length (9 here),
    // an empty description, width and height of 16 as makePng draws them, 24 bits per pixel, 0 for
    // a picture without a palette, then the data behind its length.
    const QByteArray mime("image/png");
    return bigEndian32(3) + bigEndian32(quint32(mime.size())) + mime + bigEndian32(0) + bigEndian32(16)
        + bigEndian32(16) + bigEndian32(24) + bigEndian32(0) + bigEndian32(quint32(png.size())) + png;
}

// Uses lstat, so a link gives its own mode and not that of its target. The mask keeps the
// permission bits with setuid, setgid and sticky; -1 on failure equals no real mode.
int modeOf(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}
} // namespace

class TestCoverArt : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void writtenWhileOpen_data();
    void writtenWhileOpen();
    void followsTheTrack_data();
    void followsTheTrack();
    void followsAJoin();
    void notWrittenWhereUnsafe_data();
    void notWrittenWhereUnsafe();

private:
    QString makePng(const QString& name, Qt::GlobalColor colour);
    QStringList filesShown() const;
    // Derived from runtime_, so it can be asked only once initTestCase has made the temporary
    // folder.
    QString playersFolder() const { return runtime_->filePath(QStringLiteral("tarnwick")); }

    // Made once in initTestCase and shared by all cases, so a file encoded for one test function
    // is still there for those that run later.
    std::unique_ptr<AudioFixtures> files_;
    std::unique_ptr<QTemporaryDir> runtime_;
    QString wav_;
    QString cyan_;
    QString red_;
};

void TestCoverArt::initTestCase()
{
    runtime_ = std::make_unique<QTemporaryDir>();
    QVERIFY(runtime_->isValid());
    // Set before the first player is made, so the pictures go below the temporary folder and not
    // into the session of the user who runs the tests.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_->path()));
    files_ = std::make_unique<AudioFixtures>();
    wav_ = files_->sineWav(QStringLiteral("one.wav"), 1);
    cyan_ = makePng(QStringLiteral("cyan.png"), Qt::darkCyan);
    red_ = makePng(QStringLiteral("red.png"), Qt::red);
}

// Each case starts without the player's folder, as on a new login.
void TestCoverArt::init()
{
    // Two removals for two kinds of leftover. The first clears a real folder with its contents.
    // The second takes away the link from the "link" case: its target went with that test, so
    // removeRecursively finds no folder there, and the dangling link itself must be unlinked.
    QDir(playersFolder()).removeRecursively();
    QFile::remove(playersFolder());
}

// Throws on failure because the QVERIFY macros return without a value and cannot be used in a
// function that returns one.
QString TestCoverArt::makePng(const QString& name, Qt::GlobalColor colour)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = files_->path(name);
    if (!image.save(path, "PNG"))
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

QStringList TestCoverArt::filesShown() const
{
    // Hidden and System bring in dot files, dangling links and special files, so a partial file
    // under a hidden name is seen too. A folder that does not exist gives an empty list, the same
    // as an empty folder.
    return QDir(playersFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

void TestCoverArt::writtenWhileOpen_data()
{
    using Encoder = AudioFixtures::Encoder;
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("picture"); // empty: the file has none
    // Vorbis comments are text, so the binary block has to be carried as base64.
    const QByteArray vorbisPicture = flacPictureBlock(contentOf(cyan_)).toBase64();
    files_->encoded(QStringLiteral("plain.m4a"), wav_, Encoder::FfmpegAac);
    // The second run copies the audio unchanged and adds the PNG as a video stream marked
    // attached_pic, which the MP4 muxer stores as the cover. It reads plain.m4a, so that file must
    // be encoded first.
    AudioFixtures::run(QStringLiteral("ffmpeg"),
                       {"-nostdin", "-loglevel", "error", "-y", "-i", files_->path(QStringLiteral("plain.m4a")), "-i",
                        cyan_, "-map", "0", "-map", "1", "-c", "copy", "-disposition:v", "attached_pic",
                        files_->path(QStringLiteral("covr.m4a"))});
    QTest::newRow("flac PICTURE")
        << files_->encoded(QStringLiteral("a.flac"), wav_, Encoder::Flac, {"--picture=" + cyan_}) << cyan_;
    QTest::newRow("vorbis METADATA_BLOCK_PICTURE")
        << files_->encoded(QStringLiteral("a.ogg"), wav_, Encoder::OggEnc,
                           {"-c", "METADATA_BLOCK_PICTURE=" + QString::fromLatin1(vorbisPicture)})
        << cyan_;
    QTest::newRow("opus picture")
        << files_->encoded(QStringLiteral("a.opus"), wav_, Encoder::OpusEnc, {"--picture", cyan_}) << cyan_;
    QTest::newRow("mp4 covr") << files_->path(QStringLiteral("covr.m4a")) << cyan_;
    QTest::newRow("mp3 APIC")
        << files_->lameMp3(QStringLiteral("a.mp3"), wav_, {"--ti", cyan_, "--tt", "With a cover"}) << cyan_;
    // The number before the bars is the picture type: 4 is the back cover, 3 the front. The back
    // cover is stored first, so taking simply the first picture would show cyan instead of red.
    QTest::newRow("flac with its back cover first, then its front")
        << files_->encoded(QStringLiteral("both.flac"), wav_, Encoder::Flac,
                           {"--picture=4||||" + cyan_, "--picture=3||||" + red_})
        << red_;
    QTest::newRow("flac without") << files_->encoded(QStringLiteral("b.flac"), wav_, Encoder::Flac) << QString();
    // This file does have a tag, with a title only, so the presence of tags alone must not produce
    // a cover.
    QTest::newRow("mp3 with tags, without") << files_->lameMp3(QStringLiteral("b.mp3"), wav_, {"--tt", "Bare"})
                                            << QString();
    QTest::newRow("wav") << wav_ << QString();
}

// Private to the user, the picture's own bytes, and gone once the track closes.
void TestCoverArt::writtenWhileOpen()
{
    QFETCH(QString, file);
    QFETCH(QString, picture);
    PatientPlayer player(kAsFastAsPossible);
    player.setFileName(file);
    // Read straight after opening, without waiting: the URL has to be there by the time
    // setFileName returns.
    const QString url = player.tags().coverUrl;
    if (picture.isEmpty()) {
        QCOMPARE(url, QString());
        QCOMPARE(filesShown(), QStringList());
        return;
    }
    QVERIFY2(url.startsWith(QStringLiteral("file:///")), qPrintable(url));
    const QString shown = pictureFile(url);
    QCOMPARE(QFileInfo(shown).absolutePath(), playersFolder());
    QVERIFY(contentOf(shown) == contentOf(picture));
    // The modes are compared whole, so one extra bit for group or others fails the test.
    QCOMPARE(modeOf(shown), 0600);
    QCOMPARE(modeOf(playersFolder()), 0700);
    QCOMPARE(filesShown().size(), 1);
    player.setFileName(QString());
    QCOMPARE(player.tags().coverUrl, QString());
    // The URL must be empty at once, while the file is given some time to disappear.
    QTRY_COMPARE(filesShown(), QStringList());
}

void TestCoverArt::followsTheTrack_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("picture"); // shown at the end; empty: none
    files_->encoded(QStringLiteral("cyan.flac"), wav_, AudioFixtures::Encoder::Flac, {"--picture=" + cyan_});
    files_->encoded(QStringLiteral("red.flac"), wav_, AudioFixtures::Encoder::Flac, {"--picture=" + red_});
    files_->encoded(QStringLiteral("bare.flac"), wav_, AudioFixtures::Encoder::Flac);
    // The first column is either a file to open next or one of the words "close", "withdraw" and
    // "destroy", which followsTheTrack handles itself. No fixture is made for missing.flac, so
    // opening it fails.
    QTest::newRow("another file with its own") << "red.flac" << red_;
    QTest::newRow("the same file again") << "cyan.flac" << cyan_;
    QTest::newRow("a file without one") << "bare.flac" << QString();
    QTest::newRow("a file that will not open") << "missing.flac" << QString();
    QTest::newRow("closed") << "close" << QString();
    QTest::newRow("withdrawn on the way out") << "withdraw" << QString();
    QTest::newRow("the player gone") << "destroy" << QString();
}

// One file at a time, under a name of its own: never the one shown before.
void TestCoverArt::followsTheTrack()
{
    QFETCH(QString, then);
    QFETCH(QString, picture);
    // Held by pointer so that the "destroy" row can end the player in the middle of the test.
    auto player = std::make_unique<PatientPlayer>(kAsFastAsPossible);
    player->setFileName(files_->path(QStringLiteral("cyan.flac")));
    const QString before = player->tags().coverUrl;
    QVERIFY(!before.isEmpty());
    if (then == QLatin1String("close")) {
        player->setFileName(QString());
    } else if (then == QLatin1String("withdraw")) {
        player->withdrawCoverArt();
        // Checked without waiting: withdrawing has to remove the file before it returns. The
        // red.flac opened next has a picture of its own, yet the row expects no URL and no file.
        QCOMPARE(filesShown(), QStringList());
        player->setFileName(files_->path(QStringLiteral("red.flac"))); // nothing is written any more
    } else if (then == QLatin1String("destroy")) {
        player.reset();
    } else {
        try {
            player->setFileName(files_->path(then));
        } catch (const MediaPlayerError&) {
            // Refused, as any file that will not open.
        }
    }
    // After "destroy" there is no player to ask, and after a refusal or a close nothing is open;
    // both count as no picture.
    const QString after = player && player->isOpened() ? player->tags().coverUrl : QString();
    if (picture.isEmpty()) {
        QCOMPARE(after, QString());
        QTRY_COMPARE(filesShown(), QStringList());
        return;
    }
    // Holds for the same file opened again too: the bytes are equal but the URL is new, so a
    // desktop that remembers pictures by URL cannot go on showing an old one.
    QVERIFY(after != before);
    QVERIFY(contentOf(pictureFile(after)) == contentOf(picture));
    QCOMPARE(filesShown(), QStringList{QFileInfo(pictureFile(after)).fileName()});
}

// A gapless join changes the track: the picture is the next one's.
void TestCoverArt::followsAJoin()
{
    // Long enough that the next track is known before the first is read to its end.
    const QString wav = files_->sineWav(QStringLiteral("three.wav"), 3);
    const QString first = files_->lameMp3(QStringLiteral("cyan.mp3"), wav, {"--ti", cyan_});
    const QString next = files_->lameMp3(QStringLiteral("red.mp3"), wav, {"--ti", red_});
    PatientPlayer player(kRealTime);
    // The next file is named only when the player asks for it, from inside its signal.
    connect(&player, &MediaPlayer::nextFileWanted, &player, [&] { player.setNextFileName(next); });
    player.setFileName(first);
    QVERIFY(contentOf(pictureFile(player.tags().coverUrl)) == contentOf(cyan_));
    player.play();
    QTRY_COMPARE_WITH_TIMEOUT(player.fileName(), next, kJoinTimeoutMs);
    // Read as soon as the file name has changed, with no further wait, so name and picture must
    // change together.
    const QString shown = pictureFile(player.tags().coverUrl);
    QVERIFY(contentOf(shown) == contentOf(red_));
    QCOMPARE(filesShown(), QStringList{QFileInfo(shown).fileName()});
}

void TestCoverArt::notWrittenWhereUnsafe_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("the player's folder is a link elsewhere") << "link";
    QTest::newRow("the player's folder is open to others") << "open";
    QTest::newRow("the picture is larger than any cover") << "large";
}

// Nothing is written through a link, into a folder others may read, nor a picture past the bound.
void TestCoverArt::notWrittenWhereUnsafe()
{
    QFETCH(QString, folder);
    // The target of the link in the first case. It must stay empty in all three.
    QTemporaryDir elsewhere;
    // Encoded by followsTheTrack_data, which Qt Test runs earlier because the slots run in the
    // order they are declared.
    QString file = files_->path(QStringLiteral("cyan.flac"));
    if (folder == QLatin1String("link")) {
        QVERIFY(QFile::link(elsewhere.path(), playersFolder()));
    } else if (folder == QLatin1String("open")) {
        QVERIFY(QDir().mkdir(playersFolder()));
        // This is mode 0705: everything for the owner, reading and entering for others. It is set
        // separately because the mode given by mkdir depends on the umask.
        QVERIFY(QFile::setPermissions(playersFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                           | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                           | QFileDevice::ExeOther));
    } else {
        QByteArray large = contentOf(cyan_);
        // The real PNG comes first, so the data still starts as a picture, and its length is the
        // bound plus the length of that PNG, which is past the bound.
        large.append(QByteArray(int(kLargestCoverBytes), '\0'));
        // FLAC holds no picture this large; Ogg and MP4 do.
        file = files_->encoded(QStringLiteral("large.opus"), wav_, AudioFixtures::Encoder::OpusEnc,
                               {"--picture", files_->bytes(QStringLiteral("large.png"), large)});
    }
    PatientPlayer player(kAsFastAsPossible);
    player.setFileName(file);
    // Only the cover is refused; the track itself must still open.
    QVERIFY(player.isOpened());
    QCOMPARE(player.tags().coverUrl, QString());
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(filesShown(), QStringList());
}

int main(int argc, char* argv[])
{
    // GStreamer has to be initialised before the first player builds a pipeline, so the test has a
    // main of its own.
    gst_init(&argc, &argv);
    QGuiApplication app(argc, argv);
    TestCoverArt test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_cover_art.moc"
