// The .mlt format at the byte level, and the Save List and Load Playlist commands.
#include "playlist/playlist_entries.h"
#include "playlist/playlist_file.h"
#include "support/file_bytes.h"
#include "support/form1_fixture.h"
#include "support/modal_driver.h"
#include "support/playlist_bytes.h"
#include "support/playlist_round_trip.h"
#include "support/real_dialogs_window.h"
#include "support/release_when_held.h"
#include "support/stalling_mount.h"
#include "support/watchdog.h"

#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
using playlist::entriesOf;

// Gives stem0.mp3 to stem(count-1).mp3, so numbered("/l/", 2) is "/l/0.mp3", "/l/1.mp3", and a
// count of 0 gives an empty list. The stem goes in before the number, so it must hold no "%1" or
// similar, or the second arg() would replace that as well.
QStringList numbered(const QString& stem, int count)
{
    QStringList entries;
    for (int i = 0; i < count; ++i)
        entries.append(QStringLiteral("%1%2.mp3").arg(stem).arg(i));
    return entries;
}

const QString FileNotFound = QStringLiteral("File Not Found");

// Permission bits of what the path leads to, since stat() follows links. The mask drops the file
// type; -1 means the look-up failed and cannot be mistaken for a mode.
int modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Bytes that reach the reader's corners often: line ends, marks, NULs, bytes
// that are no UTF-8, and lines around the longest path.
QByteArray randomPlaylistBytes(QRandomGenerator& random)
{
    // The NUL is built by count because a QByteArray made from the literal "\0" would be empty.
    // The last piece, ED B3 A9, is U+DCE9 written as if it were a character, the very code unit
    // the reader uses for a foreign byte E9, so a reader that decoded it would write back one byte
    // instead of three.
    static const QByteArrayList pieces{"\r", "\n", "\r\n", "\xEF\xBB\xBF", "\xEF", QByteArray(1, '\0'),
                                       "/m/a.mp3", "\xc3\xa9", "\xe2\x82", "\xf0\x9f\x8e\xb5", "\xed\xb3\xa9"};
    QByteArray bytes;
    // bounded(40) gives 0 to 39 pieces, so the empty file turns up among the random ones too.
    const int count = random.bounded(40);
    for (int i = 0; i < count; ++i) {
        // Out of 20 draws, one on average gives a long run, three (kinds 1 to 3) a single
        // arbitrary byte, and the other sixteen a piece from the table. The run is 4090 to 4099
        // bytes long, so it falls on both sides of the 4095 bytes that an entry may have.
        const int kind = random.bounded(20);
        if (kind == 0)
            bytes += QByteArray(4090 + random.bounded(10), 'p');
        else if (kind < 4)
            bytes += char(random.bounded(256));
        else
            bytes += pieces[random.bounded(pieces.size())];
    }
    return bytes;
}

// Lines of filler up to `at`, then `tail`, so that tail starts at that offset.
QByteArray withTailAt(qsizetype at, const QByteArray& tail)
{
    // Four-byte lines leave 100 to 103 bytes to be filled with 'r'. For an offset of 1048575 that
    // is 262118 lines, or 1048472 bytes, and then 103 times 'r'. The run of 'r' has no line end of
    // its own, so whatever the tail begins with still belongs to that line or ends it.
    QByteArray bytes = QByteArray("/q\r\n").repeated((at - 100) / 4);
    bytes += QByteArray(at - bytes.size(), 'r');
    return bytes + tail;
}

// chmod() sets exactly these bits, untouched by the umask, and follows links, so a link's target
// is what changes.
bool setMode(const QString& path, int mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}
}

// Qt Test finds the private slots by name and runs them in the order declared. It calls a test's
// _data slot once for its table, then init(), the test and cleanup() for each row, so rows share
// nothing through the members. Most save and load tests drive fixture_, whose platform answers
// questions from prepared lists; the tests named real... open a window of their own with Qt's
// dialogs and use only dir_ from here.
class TestPlaylistFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void reader_data();
    void reader();
    void bytesRoundTrip_data();
    void bytesRoundTrip();
    void readerStopsAtLimit();
    void readerInPieces_data();
    void readerInPieces();
    void randomBytesKeepTheRules();
    void edgeCasesKeepTheRules_data();
    void edgeCasesKeepTheRules();
    void fileReadInChunksAsWhole_data();
    void fileReadInChunksAsWhole();

    void saveWritesNamedFile_data();
    void saveWritesNamedFile();
    void saveReplacesExistingFileWithoutAsking();
    void saveRefusesSeparator_data();
    void saveRefusesSeparator();
    void saveFailureKeepsOldFile_data();
    void saveFailureKeepsOldFile();
    void saveRefusesReadOnlyFile_data();
    void saveRefusesReadOnlyFile();
    void saveWritesThroughLinks_data();
    void saveWritesThroughLinks();
    void saveThenLoadRoundTrip();
    void saveWritesTheListAsItWasAsked();
    void saveToAHungShareKeepsTheWindowAnswering();
    void loadAppendsAfterExistingEntries();
    void loadCancelChangesNothing();
    void loadFromStalledShareKeepsTheWindowAnswering();
    void loadFailureThenLoadAndSaveWork_data();
    void loadFailureThenLoadAndSaveWork();
    void loadStopsAtLimit_data();
    void loadStopsAtLimit();
    void loadRefusesSpecialFiles_data();
    void loadRefusesSpecialFiles();
    void loadOfRunawayFile_data();
    void loadOfRunawayFile();
    void realLoadDialogListsNamesBeginningWithADot();
    void realDialogsOpenWhereTheyWereLeft();
    void realLoadDialogOnAHungShareKeepsAnswering();
    void realDialogLeftOnAHungShareOpensAsTheFirstTime();
    void realLoadDialogsEachShowIconsInTheirLists();
    void realLoadDialogReturnsATypedMissingName_data();
    void realLoadDialogReturnsATypedMissingName();

private:
    void fillList(const QStringList& entries);
    void saveAs(const QString& answer);
    void loadFrom(const QString& path);

    // Holds the form and the platform that stands in for dialogs and message boxes, and records
    // what was asked and shown. Made anew for each row, so message counts start from zero.
    std::unique_ptr<Form1Fixture> fixture_;
    // The temporary folder of one row, removed with its contents on reset. It is also the folder
    // Save List writes to, unless a test sets platform.folder to another.
    std::unique_ptr<QTemporaryDir> dir_;
    // Borrowed from the form in fixture_, so it is valid only from init() until cleanup() and must
    // not be deleted here.
    QListWidget* list_ = nullptr;
};

void TestPlaylistFiles::init()
{
    fixture_ = std::make_unique<Form1Fixture>();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Without this, saves would go to the platform's own folder, and the checks of the folder's
    // whole contents would look in the wrong place.
    fixture_->platform.folder = dir_->path();
    list_ = fixture_->form->List1;
}

// The form goes before the folder it works in. The reset is spelled out because the members' own
// destruction would run the other way round, the folder first.
void TestPlaylistFiles::cleanup()
{
    fixture_.reset();
    dir_.reset();
}

// Adds to what the list holds and does not clear it, so a test that wants exactly these entries in
// a list already filled has to clear it first.
void TestPlaylistFiles::fillList(const QStringList& entries)
{
    list_->addItems(entries);
}

// Queues one answer for the name question, presses Save List and runs the event loop until the
// form is no longer busy, because the write is not done when click() returns. A timeout returns
// from this helper only: the failure is recorded, but the calling test goes on to its next line.
void TestPlaylistFiles::saveAs(const QString& answer)
{
    fixture_->platform.inputAnswers = {answer};
    fixture_->form->CmdSaveList->click();
    QTRY_VERIFY_WITH_TIMEOUT(!fixture_->form->isReadingFiles(), 20000);
}

// Queues the file as the dialog's answer, full path and bare name, then presses Load Playlist and
// waits as saveAs() does. QFileInfo::fileName() only cuts the string and does not touch the disk,
// so the helper can also be used for a path on a share that hangs.
void TestPlaylistFiles::loadFrom(const QString& path)
{
    fixture_->platform.openAnswers = {{path, QFileInfo(path).fileName()}};
    fixture_->form->CmdLoadList->click();
    QTRY_VERIFY_WITH_TIMEOUT(!fixture_->form->isReadingFiles(), 20000);
}

void TestPlaylistFiles::reader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("asWritten"); // the writer gives these bytes back

    // 14 + 2 bytes for the first line and 10 + 2 for the second make the 28. The comma in the
    // second entry is an ordinary character, and backslashes are kept as they are.
    QTest::newRow("two entries, 28 bytes")
        << QByteArray("C:\\Music\\a.mp3\r\nD:\\b,c.wav\r\n")
        << QStringList{"C:\\Music\\a.mp3", "D:\\b,c.wav"} << true;
    // No bytes means no entries, not one empty entry, and writing an empty list gives no bytes
    // again.
    QTest::newRow("empty file") << QByteArray() << QStringList{} << true;
    // The text after the last line end counts as an entry too. The writer ends each entry with CR
    // LF, so these bytes would come back two longer, which is why asWritten is false here and in
    // the rows with other line ends.
    QTest::newRow("last line without CR LF") << QByteArray("/a.mp3\r\n/b.mp3")
                                             << QStringList{"/a.mp3", "/b.mp3"} << false;
    // Each empty line is an entry of its own, but nothing follows the last CR LF: four line ends
    // give four entries, not five.
    QTest::newRow("empty lines") << QByteArray("\r\n\r\n/a.mp3\r\n\r\n")
                                 << QStringList{"", "", "/a.mp3", ""} << true;
    QTest::newRow("commas and leading spaces") << QByteArray("  /m/x, y.mp3\r\n, \r\n")
                                               << QStringList{"  /m/x, y.mp3", ", "} << true;
    QTest::newRow("UTF-8 text") << QByteArray("/m/caf\xc3\xa9.mp3\r\n")
                                << QStringList{QString::fromUtf8("/m/caf\xc3\xa9.mp3")} << true;
    // The sizes are given because the constructors would otherwise stop at the NUL: 8 bytes of
    // entry and 2 of line end.
    QTest::newRow("NUL byte inside") << QByteArray("/a\0b.mp3\r\n", 10)
                                     << QStringList{QString::fromUtf8("/a\0b.mp3", 8)} << true;
    QTest::newRow("LF alone ends a line") << QByteArray("/a.mp3\n/b.mp3\n")
                                          << QStringList{"/a.mp3", "/b.mp3"} << false;
    QTest::newRow("CR alone ends a line") << QByteArray("/a.mp3\r/b.mp3\r")
                                          << QStringList{"/a.mp3", "/b.mp3"} << false;
    // The first CR is followed by another CR, so it ends "/a" alone; the second forms a pair with
    // the LF and ends an empty line. Only CR directly before LF counts as one line end.
    QTest::newRow("CR then CR LF end two lines") << QByteArray("/a\r\r\n")
                                                 << QStringList{"/a", ""} << false;
    QTest::newRow("LF CR ends two lines") << QByteArray("/a\n\r/b") << QStringList{"/a", "", "/b"}
                                          << false;
    // Each byte that is no UTF-8 becomes the lone surrogate U+DC00 plus its value, so 80 reads as
    // U+DC80 and FE as U+DCFE, while NUL and 01 stay themselves. Of the three CRs the first ends
    // that line, the second an empty one, and the third together with the LF another empty one.
    QTest::newRow("binary garbage with lone CRs")
        << QByteArray("\x80\x00\x01\xfe\r\r\r\n\xff\r\n", 11)
        << QStringList{QStringView(u"\xDC80\0\x01\xDCFE", 4).toString(), "", "",
                       QStringView(u"\xDCFF").toString()}
        << false;
    // A UTF-8 byte order mark at the very start belongs to the file and is dropped. The writer
    // adds none for an entry like "/a", so these bytes do not come back.
    QTest::newRow("mark at the start is not an entry's")
        << QByteArray("\xEF\xBB\xBF/a\r\n/b\r\n") << QStringList{"/a", "/b"} << false;
    QTest::newRow("mark alone") << QByteArray("\xEF\xBB\xBF") << QStringList{} << false;
    QTest::newRow("mark at the start of a later line is kept")
        << QByteArray("/a\r\n\xEF\xBB\xBF/b\r\n\xEF\xBB\xBF\r\n")
        << QStringList{"/a", QString(QChar(0xFEFF)) + "/b", QString(QChar(0xFEFF))} << true;
    // The first mark is dropped and the second stays as U+FEFF at the head of the entry. To give
    // the same bytes back, the writer has to put an extra mark before such a first entry;
    // otherwise the next read would take the entry's own mark for the file's and lose it.
    QTest::newRow("second mark at the start is the entry's")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF/a\r\n") << QStringList{QString(QChar(0xFEFF)) + "/a"}
        << true;
    // E9 could begin a three-byte sequence, but EF does not continue one. So E9 alone is foreign,
    // and decoding starts afresh at EF, which finds the whole mark.
    QTest::newRow("mark after a foreign byte is kept")
        << QByteArray("/\xE9\xEF\xBB\xBF.mp3\r\n")
        << QStringList{QStringView(u"/\xDCE9\xFEFF.mp3").toString()} << true;
    // The dropped mark does not count toward the length: 3 + 4095 bytes stand before the line end,
    // and the entry is still kept.
    QTest::newRow("longest path after a mark kept") << "\xEF\xBB\xBF" + QByteArray(4095, 'p') + "\r\n"
                                                    << QStringList{QString(4095, 'p')} << false;
    QTest::newRow("longest path kept") << QByteArray(4095, 'p') + "\r\n"
                                       << QStringList{QString(4095, 'p')} << true;
    // 4096 bytes are one too many. The line vanishes without leaving an empty entry, and the lines
    // before and after it are read as usual.
    QTest::newRow("longer line left out") << "/a\r\n" + QByteArray(4096, 'p') + "\r\n/b"
                                          << QStringList{"/a", "/b"} << false;
    QTest::newRow("mixed endings") << QByteArray("/a\r\n/b\n/c")
                                   << QStringList{"/a", "/b", "/c"} << false;
}

void TestPlaylistFiles::reader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    QFETCH(bool, asWritten);
    QCOMPARE(playlist::readPlaylist(bytes), entries);
    // Rows with other line ends, a dropped mark, a line left out or no final line end lose
    // something on reading, so only their entries are compared.
    if (asWritten)
        QCOMPARE(playlist::writePlaylist(entries), bytes);
}

// Whatever bytes a line holds, reading and writing it again gives them back.
void TestPlaylistFiles::bytesRoundTrip_data()
{
    // The identity holds only for bytes in the writer's own form: here each row ends its lines
    // with CR LF, has none over the limit and does not start with a whole mark.
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Latin-1 bytes") << QByteArray("/m/caf\xe9.mp3\r\n/m/\xff\xfe.wav\r\n");
    QTest::newRow("valid then invalid") << QByteArray("/\xc3\xa9\xe9\xc3\xa9\r\n");
    // E2 82 begins a three-byte character that the CR cuts short. The decoder must not swallow the
    // line end as the missing byte; both bytes are kept as foreign ones.
    QTest::newRow("sequence cut at line end") << QByteArray("/a\xe2\x82\r\n/b\r\n");
    QTest::newRow("encoded surrogate") << QByteArray("/\xed\xa0\x80.mp3\r\n");
    // C0 AF is a two-byte spelling of "/", which UTF-8 forbids. Decoding it leniently would write
    // back the single byte 2F and so name another file.
    QTest::newRow("overlong slash") << QByteArray("/\xc0\xaf.mp3\r\n");
    QTest::newRow("beyond U+10FFFF") << QByteArray("/\xf4\x90\x80\x80\r\n");
    // EE B3 A9 is valid UTF-8 for U+ECE9 in the private use area, and F0 9F 8E B5 is U+1F3B5,
    // which a QString holds as a pair of surrogates. Neither may be confused with the lone
    // surrogates that stand for foreign bytes.
    QTest::newRow("escape-looking UTF-8") << QByteArray("/\xee\xb3\xa9 and \xf0\x9f\x8e\xb5\r\n");
    QTest::newRow("binary garbage") << QByteArray("\x80\x00\x01\xfe\x0b\x0c\x7f\r\n\xff", 11) + "\r\n";
    QTest::newRow("start of a mark") << QByteArray("\xEF\xBB\r\n\xEF\r\n");
}

void TestPlaylistFiles::bytesRoundTrip()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(playlist::writePlaylist(playlist::readPlaylist(bytes)), bytes);
}

void TestPlaylistFiles::readerStopsAtLimit()
{
    // The limit counts entries: the third line is well formed but finds no place, and the two
    // before it are still returned.
    QCOMPARE(playlist::readPlaylist("/a\r\n/b\r\n/c\r\n", 2), (QStringList{"/a", "/b"}));
}

// However the file's bytes arrive, split at any point or one at a time, the
// entries are those of the whole.
void TestPlaylistFiles::readerInPieces_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Split after three bytes, the first piece is "/a" and CR and the second starts with LF. The
    // reader has to remember the CR, or that LF would add an empty entry.
    QTest::newRow("CR LF") << QByteArray("/a\r\n/b\r\n");
    QTest::newRow("lone CRs and LFs") << QByteArray("/a\r/b\n\r\r\n/c\n\n\r");
    QTest::newRow("mark at the start") << QByteArray("\xEF\xBB\xBF/a\r\n\xEF\xBB\xBF/b");
    // After EF BB the reader cannot know yet whether a mark is coming. When the input ends there,
    // the two bytes have to come out as an entry's foreign bytes.
    QTest::newRow("start of a mark") << QByteArray("\xEF\xBB");
    QTest::newRow("two-byte UTF-8 and a foreign byte") << QByteArray("/caf\xc3\xa9\xe9\r\n");
    // 8197 bytes in all, so the loop in the test tries 8198 splits. The 4095 bytes are kept and
    // the 4096 left out, wherever the cut falls.
    QTest::newRow("longest path, then one byte more")
        << QByteArray(4095, 'p') + "\r\n" + QByteArray(4096, 'q') + "\r\n/z";
    QTest::newRow("NUL bytes") << QByteArray("\0\r\n/a\0\r", 7);
}

void TestPlaylistFiles::readerInPieces()
{
    QFETCH(QByteArray, bytes);
    int wholeLeftOut = 0;
    const QStringList whole = playlist::readPlaylist(bytes, playlist::kNoLimit, &wholeLeftOut);
    // Both ends are included, so an empty first piece and an empty second piece are tried as well;
    // feeding nothing must change nothing.
    for (qsizetype split = 0; split <= bytes.size(); ++split) {
        playlist::PlaylistReader reader(playlist::kNoLimit);
        reader.feed(QByteArrayView(bytes).first(split));
        reader.feed(QByteArrayView(bytes).sliced(split));
        // Needed for a last line without a line end, which feed() alone cannot know to be
        // complete.
        reader.finish();
        QCOMPARE(reader.entries(), whole);
        QCOMPARE(reader.leftOut(), wholeLeftOut);
    }
    playlist::PlaylistReader byteByByte(playlist::kNoLimit);
    // Each view points at the loop variable, so the reader must have taken over the byte by the
    // time feed() returns.
    for (const char byte : bytes)
        byteByByte.feed(QByteArrayView(&byte, 1));
    byteByByte.finish();
    QCOMPARE(byteByByte.entries(), whole);
}

// The seeds are fixed, so each run checks the same 3000 files, and the seed in a failure message
// is enough to build that file again. The calls on the generator must keep their order, since the
// split is drawn after the bytes.
void TestPlaylistFiles::randomBytesKeepTheRules()
{
    for (quint32 seed = 1; seed <= 3000; ++seed) {
        QRandomGenerator random(seed);
        const QByteArray bytes = randomPlaylistBytes(random);
        // The upper bound is exclusive, hence the + 1: the split lies between 0 and the size, and
        // for an empty file it is 0.
        const qsizetype split = random.bounded(int(bytes.size()) + 1);
        const QString fault = playlistRoundTripFault(bytes, split);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(fault)));
    }
}

// The corpus of the fuzz target is here too, so what it found stays checked.
void TestPlaylistFiles::edgeCasesKeepTheRules_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("marks at the start") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF/a");
    // The first mark is the file's and is dropped; the second is part of the entry and counts 3
    // bytes, so 3 + 4092 is exactly the longest length of 4095. The next row has 4093 and goes
    // over by one.
    QTest::newRow("longest first entry behind a kept mark")
        << "\xEF\xBB\xBF\xEF\xBB\xBF" + QByteArray(4092, 'p') + "\r\n";
    QTest::newRow("one byte longer behind a kept mark") << "\xEF\xBB\xBF\xEF\xBB\xBF" + QByteArray(4093, 'p');
    QTest::newRow("NULs and lone CRs") << QByteArray("\0\r\0\r\r\n\0", 7);
    QTest::newRow("foreign bytes at line ends") << QByteArray("\xe2\x82\r\xc3\n\xff\r\n\xef\xbb");
    const QDir corpus(QStringLiteral(PLAYLIST_CORPUS_DIR));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    // A wrong folder would give an empty list and no rows, and the test would pass without having
    // checked the corpus.
    QVERIFY(!names.isEmpty());
    for (const QString& name : names)
        QTest::newRow(qPrintable("corpus " + name)) << readBytes(corpus.filePath(name));
}

void TestPlaylistFiles::edgeCasesKeepTheRules()
{
    QFETCH(QByteArray, bytes);
    // The step keeps the number of splits at 64 or fewer for long inputs. Up to 63 bytes each
    // split is tried; 4100 bytes give a step of 65 and splits 0, 65 and so on to 4095.
    for (qsizetype split = 0; split <= bytes.size(); split += 1 + bytes.size() / 64) {
        const QString fault = playlistRoundTripFault(bytes, split);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
}

// The file is read in chunks of 1 MiB: what meets at their boundary reads as in one piece.
void TestPlaylistFiles::fileReadInChunksAsWhole_data()
{
    // Has to match the size in which readPlaylistFile() reads. With another value the rows would
    // still pass, but nothing would meet at a chunk's boundary any more.
    constexpr qsizetype chunk = 1 << 20;
    QTest::addColumn<QByteArray>("bytes");
    // The tail starts at the last byte of the first chunk, so CR is read with that chunk and LF
    // opens the next. The three rows like this one differ only in which byte falls on which side.
    QTest::newRow("CR LF split") << withTailAt(chunk - 1, "\r\n/z");
    QTest::newRow("lone CR at the end of a chunk") << withTailAt(chunk - 1, "\r/z");
    QTest::newRow("LF CR split") << withTailAt(chunk - 1, "\n\r/z");
    // The long line starts 1998 bytes before the boundary, so 1998 of its bytes lie in the first
    // chunk and 3002 in the second. Neither part is over the limit alone; only a length carried
    // across the chunks shows that the line is to be left out. In the next row the parts are 1998
    // and 2097, together just 4095.
    QTest::newRow("long line across") << withTailAt(chunk - 2000, "\r\n" + QByteArray(5000, 'p') + "\r\n/z");
    QTest::newRow("longest path across") << withTailAt(chunk - 2000, "\r\n" + QByteArray(4095, 'p') + "\n");
    QTest::newRow("UTF-8 sequence split") << withTailAt(chunk - 1, "\xc3\xa9\r\n");
}

void TestPlaylistFiles::fileReadInChunksAsWhole()
{
    QFETCH(QByteArray, bytes);
    const QString path = dir_->filePath("chunks.mlt");
    writeBytes(path, bytes);
    int leftOut = 0;
    // Reading the same bytes in one call gives the expected result, so the test compares the two
    // ways of reading and holds no list of its own.
    const QStringList whole = playlist::readPlaylist(bytes, playlist::kNoLimit, &leftOut);
    const playlist::PlaylistFileContents read = playlist::readPlaylistFile(path, playlist::kNoLimit);
    QVERIFY(!read.failed);
    QCOMPARE(read.entries.size(), whole.size());
    QVERIFY(read.entries == whole);
    QCOMPARE(read.leftOut, leftOut);
}

void TestPlaylistFiles::saveWritesNamedFile_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    const QStringList three{"/m/1.mp3", "  /m/2, two.wav", "/m/3.au"};
    const QByteArray threeBytes("/m/1.mp3\r\n  /m/2, two.wav\r\n/m/3.au\r\n");
    QTest::newRow("empty list") << QStringList{} << "mix" << "mix.mlt" << QByteArray();
    QTest::newRow("three entries") << three << "mix" << "mix.mlt" << threeBytes;
    // ".mlt" is added to any answer, whether or not it has that ending already.
    QTest::newRow("extension added again") << three << "list.mlt" << "list.mlt.mlt" << threeBytes;
    // A cancelled question and an empty answer both arrive as an empty string, so both write a
    // file whose whole name is ".mlt".
    QTest::newRow("cancel or empty answer") << three << "" << ".mlt" << threeBytes;
    QTest::newRow("answer taken as typed") << three << " my list " << " my list .mlt" << threeBytes;
    // With the extension added, ".." becomes "...mlt", an ordinary file name that no longer leads
    // to the parent folder.
    QTest::newRow("dot-dot stays in the folder") << three << ".." << "...mlt" << threeBytes;
}

void TestPlaylistFiles::saveWritesNamedFile()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, answer);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    fillList(entries);
    if (!entries.isEmpty())
        list_->setCurrentRow(1);
    // The selected row and this text are set only so that a save which disturbed them would show
    // in the checks at the end.
    fixture_->form->Text1->setText(QStringLiteral("/playing.mp3"));

    saveAs(answer);

    // Compares the folder's whole contents, so a file under another name or a leftover temporary
    // one fails the test as well.
    QCOMPARE(folderContents(dir_->path()), QStringList{fileName});
    QCOMPARE(readBytes(dir_->filePath(fileName)), bytes);
    QCOMPARE(fixture_->platform.messages.size(), 1); // the question alone
    QCOMPARE(fixture_->platform.messages[0].text, QStringLiteral("Name of the list?"));
    QCOMPARE(fixture_->platform.messages[0].title, QStringLiteral("ListName"));
    QCOMPARE(entriesOf(*list_), entries);
    QCOMPARE(list_->currentRow(), entries.isEmpty() ? -1 : 1);
    QCOMPARE(fixture_->form->Text1->text(), QStringLiteral("/playing.mp3"));
}

void TestPlaylistFiles::saveReplacesExistingFileWithoutAsking()
{
    writeBytes(dir_->filePath("mix.mlt"), "/old.mp3\r\n/older.mp3\r\n");
    fillList({"/new.mp3"});
    saveAs("mix");
    QCOMPARE(readBytes(dir_->filePath("mix.mlt")), QByteArray("/new.mp3\r\n"));
    // One message is the question for the name; a second would be a request to confirm the
    // overwriting.
    QCOMPARE(fixture_->platform.messages.size(), 1);
}

void TestPlaylistFiles::saveRefusesSeparator_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("subfolder") << "sub/x";
    QTest::newRow("parent folder") << "../x";
    QTest::newRow("absolute path") << "/tmp/x";
    QTest::newRow("separator alone") << "/";
}

void TestPlaylistFiles::saveRefusesSeparator()
{
    QFETCH(QString, answer);
    QVERIFY(QDir(dir_->path()).mkdir("sub"));
    QTemporaryDir outside;
    // The program folder lies one level down inside a folder of the test's own, so that a file
    // written through "../x" would appear in `outside`, where it is looked for.
    fixture_->platform.folder = outside.filePath("program");
    QVERIFY(QDir().mkdir(fixture_->platform.folder));
    fillList({"/a.mp3"});

    saveAs(answer);

    QCOMPARE(folderContents(outside.path()), QStringList{"program"});
    QCOMPARE(folderContents(fixture_->platform.folder), QStringList{});
    QVERIFY(!QFile::exists("/tmp/x.mlt"));
    QCOMPARE(fixture_->platform.messages.size(), 2);
    const auto& refusal = fixture_->platform.messages[1];
    QVERIFY2(refusal.text.contains(answer) && refusal.text.contains("Nothing was changed"),
             qPrintable(refusal.text));
    QCOMPARE(refusal.title, QStringLiteral("Error"));
    QCOMPARE(entriesOf(*list_), QStringList{"/a.mp3"});
}

void TestPlaylistFiles::saveFailureKeepsOldFile_data()
{
    QTest::addColumn<QString>("folderBelow"); // the program folder, under the temporary one
    QTest::addColumn<QString>("answer");
    QTest::addColumn<qint64>("sizeLimit"); // 0: none
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder is a file") << "file/sub" << "mix" << qint64(0) << "Not a directory";
    // 300 letters and the extension make 304 bytes, above the 255 that Linux file systems commonly
    // allow for one name.
    QTest::newRow("name too long") << "." << QString(300, QLatin1Char('n')) << qint64(0)
                                   << "File name too long";
    // Passed on as a C string, this path would end at the NUL and name "file", which exists. The
    // test therefore also checks that "file" keeps its content.
    QTest::newRow("NUL in the name") << "." << QStringLiteral("file") + QChar(0) << qint64(0)
                                     << "Invalid argument";
    // A limit on the size of files stands in for a full disk. The 500 entries come to 23890 bytes,
    // so the write fails after 4096, partway through the list.
    QTest::newRow("disk full while writing") << "." << "mix" << qint64(4096) << "File too large";
}

void TestPlaylistFiles::saveFailureKeepsOldFile()
{
    QFETCH(QString, folderBelow);
    QFETCH(QString, answer);
    QFETCH(qint64, sizeLimit);
    QFETCH(QString, reason);
    const QByteArray old("/old.mp3\r\n");
    writeBytes(dir_->filePath("file"), "not a folder");
    writeBytes(dir_->filePath("mix.mlt"), old);
    // cleanPath() removes the "/." of the rows that use the folder itself, so that the path
    // expected in the message is spelled as the command spells it.
    fixture_->platform.folder = QDir::cleanPath(dir_->filePath(folderBelow));
    const QStringList entries = numbered(QStringLiteral("/music/a rather long folder name/track "), 500);
    fillList(entries);
    const QStringList before = folderContents(dir_->path());

    QString expectedPath;
    {
        // The limit holds for the whole process and ends with this block. The wait for the save
        // has to stay inside it, or the write could run after the limit was lifted and succeed.
        std::optional<FileSizeLimit> limit;
        if (sizeLimit > 0)
            limit.emplace(rlim_t(sizeLimit));
        fixture_->platform.inputAnswers = {answer};
        fixture_->form->CmdSaveList->click();
        QTRY_VERIFY_WITH_TIMEOUT(!fixture_->form->isReadingFiles(), 20000);
        expectedPath = fixture_->platform.folder + QLatin1Char('/') + answer + QStringLiteral(".mlt");
    }

    QCOMPARE(fixture_->platform.messages.size(), 2);
    const auto& failure = fixture_->platform.messages[1];
    // Both values go in with one arg() call, so a percent sign in the path is not taken for a
    // place to fill.
    QCOMPARE(failure.text, QStringLiteral("Could not save the playlist to %1: %2. Nothing was changed.")
                               .arg(expectedPath, reason));
    QCOMPARE(failure.style, 48);
    QCOMPARE(failure.title, QStringLiteral("Error"));
    QCOMPARE(readBytes(dir_->filePath("mix.mlt")), old);
    QCOMPARE(readBytes(dir_->filePath("file")), QByteArray("not a folder"));
    QCOMPARE(folderContents(dir_->path()), before); // no temporary file left behind
    QCOMPARE(entriesOf(*list_), entries);
}

void TestPlaylistFiles::saveRefusesReadOnlyFile_data()
{
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<int>("mode");
    QTest::newRow("read-only file") << false << 0444;
    // The owner's write bit decides: in 0464 the group may write but the owner may not, and the
    // save is refused all the same.
    QTest::newRow("writable by the group only") << false << 0464;
    QTest::newRow("link to a read-only file") << true << 0400;
}

// As opening it for writing would fail, and for root too, who could write it.
void TestPlaylistFiles::saveRefusesReadOnlyFile()
{
    QFETCH(bool, throughLink);
    QFETCH(int, mode);
    const QByteArray old("/old.mp3\r\n");
    QTemporaryDir elsewhere;
    const QString file = throughLink ? elsewhere.filePath("kept.mlt") : dir_->filePath("mix.mlt");
    writeBytes(file, old);
    if (throughLink)
        QVERIFY(QFile::link(file, dir_->filePath("mix.mlt")));
    // Set after the old content is written, because an ordinary user could no longer open the file
    // for writing afterwards.
    QVERIFY(setMode(file, mode));
    const QStringList before = folderContents(dir_->path());
    fillList({"/new.mp3"});

    saveAs("mix");

    QCOMPARE(fixture_->platform.messages.size(), 2);
    // The message names the path that was asked for, also when that is a link and the read-only
    // file lies elsewhere.
    QCOMPARE(fixture_->platform.messages[1].text,
             QStringLiteral("Could not save the playlist to %1: The file is read-only. Nothing was changed.")
                 .arg(dir_->filePath("mix.mlt")));
    QCOMPARE(fixture_->platform.messages[1].style, 48);
    QCOMPARE(readBytes(file), old);
    QCOMPARE(modeOf(file), mode);
    QCOMPARE(folderContents(dir_->path()), before);
    QCOMPARE(folderContents(elsewhere.path()), throughLink ? QStringList{"kept.mlt"} : QStringList{});
}

void TestPlaylistFiles::saveWritesThroughLinks_data()
{
    // "ABS" stands for the full path of the target, "ABS:name" for a file of that name next to the
    // target, and anything else is used as the link's text unchanged.
    QTest::addColumn<QStringList>("links"); // each one to the next; the last to "target"
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("absolute link") << QStringList{"ABS"} << true;
    QTest::newRow("relative link") << QStringList{"../elsewhere/target.mlt"} << true;
    QTest::newRow("chain of links") << QStringList{"ABS:hop.mlt", "ABS"} << true;
    QTest::newRow("dangling link") << QStringList{"ABS"} << false;
}

// The link stays a link, and the file it leads to gets the new content.
void TestPlaylistFiles::saveWritesThroughLinks()
{
    QFETCH(QStringList, links);
    QFETCH(bool, targetExists);
    const QString elsewhere = dir_->filePath("elsewhere");
    QVERIFY(QDir().mkdir(elsewhere));
    const QString program = dir_->filePath("program");
    QVERIFY(QDir().mkdir(program));
    fixture_->platform.folder = program;
    const QString target = elsewhere + "/target.mlt";
    if (targetExists) {
        writeBytes(target, "/old.mp3\r\n");
        // An unusual mode, so that a target replaced by a new file with default permissions would
        // be noticed.
        QVERIFY(setMode(target, 0604));
    }
    QString link = program + "/mix.mlt";
    // Each round makes `link` point to `next` and goes on from there. The chain row gives
    // program/mix.mlt to elsewhere/hop.mlt to elsewhere/target.mlt. A relative text can only come
    // last, since the next link would otherwise be created relative to the test's working
    // directory.
    for (const QString& to : links) {
        const QString next = to == "ABS" ? target : to.startsWith("ABS:") ? elsewhere + '/' + to.mid(4) : to;
        QVERIFY(QFile::link(next, link));
        link = next;
    }
    fillList({"/new.mp3", "/newer.mp3"});

    saveAs("mix");

    QCOMPARE(fixture_->platform.messages.size(), 1); // the question alone
    QVERIFY(QFileInfo(program + "/mix.mlt").isSymLink());
    QCOMPARE(readBytes(target), QByteArray("/new.mp3\r\n/newer.mp3\r\n"));
    if (targetExists)
        QCOMPARE(modeOf(target), 0604);
    QCOMPARE(folderContents(program), QStringList{"mix.mlt"});
    // hop.mlt may rightly be in this folder, so its contents are not compared as a whole; no name
    // with ".mlt-" in it may remain there.
    QCOMPARE(folderContents(elsewhere).filter(".mlt-"), QStringList{});
}

void TestPlaylistFiles::saveThenLoadRoundTrip()
{
    const QByteArray foreign("/m/caf\xe9.mp3\r\n");
    writeBytes(dir_->filePath("foreign.mlt"), foreign);
    // The entry with the foreign byte E9 comes in through a load, so the test follows it from file
    // to list and back to a file, where it has to be the same byte again.
    loadFrom(dir_->filePath("foreign.mlt"));
    const QStringList entries = entriesOf(*list_) + QStringList{"  /m/x, y.mp3", "", "/m/z.au"};
    list_->clear();
    fillList(entries);

    saveAs("mix");
    list_->clear();
    loadFrom(dir_->filePath("mix.mlt"));

    QCOMPARE(entriesOf(*list_), entries);
    QCOMPARE(readBytes(dir_->filePath("mix.mlt")), foreign + "  /m/x, y.mp3\r\n\r\n/m/z.au\r\n");
    QCOMPARE(fixture_->platform.messages.size(), 1); // the question alone
}

// A load from a share that hangs is held: Save List does not wait for it, and
// writes the list as it was when asked, whatever the list holds by then;
// saves asked one after the other are written in that order.
void TestPlaylistFiles::saveWritesTheListAsItWasAsked()
{
    writeBytes(dir_->filePath("shared.mlt"), "/s/a.mp3\r\n");
    StallingMount mount(dir_->path());
    // Where such a mount cannot be set up, the test is skipped with the reason instead of failing.
    if (!mount.failure().isEmpty())
        QSKIP(qPrintable(mount.failure()));
    // If the window's thread blocks on a held read, nothing in that thread could end the test;
    // after 20 seconds the watchdog releases the mount from outside. finish() then returns true,
    // which the test counts as a failure. It refers to the mount, so it is declared after it and
    // destroyed before it.
    Watchdog watchdog(std::chrono::seconds(20), [&mount] { mount.release(); });
    fillList({"/l/a.mp3", "/l/b.mp3"});
    mount.stall();
    fixture_->platform.openAnswers = {{mount.pathOf("shared.mlt"), "shared.mlt"}};
    fixture_->form->CmdLoadList->click();
    // From here the load is known to be stuck in a read; without the wait the saves might run
    // before it had begun.
    QTRY_VERIFY(mount.heldReads() > 0);
    fixture_->platform.inputAnswers = {"mix", "mix"};
    // The first save is asked with a and b in the list, the second with b alone, and then the list
    // is emptied. Saves that ran in the wrong order would leave both entries in mix.mlt, and saves
    // that read the list late would leave none.
    fixture_->form->CmdSaveList->click();
    list_->takeItem(0);
    fixture_->form->CmdSaveList->click();
    list_->takeItem(0);
    QTRY_COMPARE(readBytes(dir_->filePath("mix.mlt")), QByteArray("/l/b.mp3\r\n"));
    // The load is still held after both saves are written, so neither of them waited for it.
    QVERIFY(mount.heldReads() > 0);
    mount.release();
    QTRY_VERIFY_WITH_TIMEOUT(!fixture_->form->isReadingFiles(), 20000);
    QVERIFY(!watchdog.finish());
    // Looked at again once everything has finished, in case a late write changed the file after
    // the first check.
    QCOMPARE(readBytes(dir_->filePath("mix.mlt")), QByteArray("/l/b.mp3\r\n"));
    QCOMPARE(entriesOf(*list_), QStringList{"/s/a.mp3"});
    QCOMPARE(fixture_->platform.messages.size(), 2); // the two questions
}

// The playlist folder lies on a share whose look-ups hang: the window's loop
// goes on while the write waits, and the failure is told once it comes back.
void TestPlaylistFiles::saveToAHungShareKeepsTheWindowAnswering()
{
    QVERIFY(QDir(dir_->path()).mkpath("hung/lists"));
    StallingMount mount(dir_->path());
    if (!mount.failure().isEmpty())
        QSKIP(qPrintable(mount.failure()));
    fixture_->platform.folder = mount.pathOf("hung/lists");
    fillList({"/l/a.mp3"});
    mount.stall();
    Watchdog watchdog(std::chrono::seconds(20), [&mount] { mount.release(); });
    // Runs from the window's event loop and releases the mount once something is held.
    // answeredWhileHeld() is therefore true only if the loop kept turning during the wait; were it
    // blocked, only the watchdog would let go.
    ReleaseWhenHeld probe(mount);
    probe.start();
    saveAs("mix");
    QVERIFY2(!watchdog.finish(), "the window's loop stood still while the write was held");
    QVERIFY(probe.answeredWhileHeld());
    QCOMPARE(fixture_->platform.messages.size(), 2);
    // The mount cannot be written to, so the save fails even after the release. The message shows
    // that the held write came back and its error reached the user.
    QCOMPARE(fixture_->platform.messages[1].text,
             QStringLiteral("Could not save the playlist to %1: Read-only file system. Nothing was changed.")
                 .arg(mount.pathOf("hung/lists/mix.mlt")));
    QCOMPARE(entriesOf(*list_), QStringList{"/l/a.mp3"});
}

void TestPlaylistFiles::loadAppendsAfterExistingEntries()
{
    writeBytes(dir_->filePath("two.mlt"), "/f/1.mp3\r\n/f/2.mp3\r\n");
    writeBytes(dir_->filePath("empty.mlt"), "");
    fillList({"/l/a.mp3", "/l/b.mp3"});
    list_->setCurrentRow(0);
    fixture_->form->Text1->setText(QStringLiteral("/chosen.mp3"));

    loadFrom(dir_->filePath("two.mlt"));
    loadFrom(dir_->filePath("empty.mlt"));
    loadFrom(dir_->filePath("two.mlt"));

    QCOMPARE(entriesOf(*list_),
             (QStringList{"/l/a.mp3", "/l/b.mp3", "/f/1.mp3", "/f/2.mp3", "/f/1.mp3", "/f/2.mp3"}));
    QCOMPARE(list_->currentRow(), 0);
    QCOMPARE(fixture_->form->Text1->text(), QStringLiteral("/chosen.mp3"));
    QVERIFY(fixture_->platform.messages.isEmpty());
    QCOMPARE(fixture_->platform.openRequests.first(), QStringLiteral("Load Playlist|PlayList Files|*.mlt"));
}

void TestPlaylistFiles::loadCancelChangesNothing()
{
    fillList({"/l/a.mp3"});
    // No answer is queued for the dialog, which counts as a cancel. Nothing is started, so there
    // is nothing to wait for.
    fixture_->form->CmdLoadList->click();
    QCOMPARE(fixture_->platform.openRequests, QStringList{"Load Playlist|PlayList Files|*.mlt"});
    QCOMPARE(entriesOf(*list_), QStringList{"/l/a.mp3"});
    QVERIFY(fixture_->platform.messages.isEmpty());
}

// The file lies on a share whose reads hang: the window's loop goes on while
// the load waits, and once the read is let through the entries are appended.
void TestPlaylistFiles::loadFromStalledShareKeepsTheWindowAnswering()
{
    writeBytes(dir_->filePath("shared.mlt"), "/s/a.mp3\r\n/s/b.mp3\r\n");
    StallingMount mount(dir_->path());
    if (!mount.failure().isEmpty())
        QSKIP(qPrintable(mount.failure()));
    fillList({"/l/a.mp3"});
    mount.stall();
    Watchdog watchdog(std::chrono::seconds(20), [&mount] { mount.release(); });
    ReleaseWhenHeld probe(mount);
    probe.start();
    loadFrom(mount.pathOf("shared.mlt"));
    QVERIFY2(!watchdog.finish(), "the window's loop stood still while the read was held");
    QVERIFY(probe.answeredWhileHeld());
    QCOMPARE(entriesOf(*list_), (QStringList{"/l/a.mp3", "/s/a.mp3", "/s/b.mp3"}));
    QVERIFY(fixture_->platform.messages.isEmpty());
}

void TestPlaylistFiles::loadFailureThenLoadAndSaveWork_data()
{
    QTest::addColumn<QString>("chosen"); // under the temporary folder
    QTest::newRow("missing file") << "gone.mlt";
    QTest::newRow("a folder") << "folder.mlt";
    // good.mlt is a file, so a path that goes on below it cannot be opened; the test then loads
    // that same file to show that a failure leaves the command usable.
    QTest::newRow("below a file") << "good.mlt/x.mlt";
}

void TestPlaylistFiles::loadFailureThenLoadAndSaveWork()
{
    QFETCH(QString, chosen);
    QVERIFY(QDir(dir_->path()).mkdir("folder.mlt"));
    writeBytes(dir_->filePath("good.mlt"), "/g.mp3\r\n");
    fillList({"/l/a.mp3"});

    loadFrom(dir_->filePath(chosen));
    QCOMPARE(fixture_->platform.messages.size(), 1);
    QCOMPARE(fixture_->platform.messages[0].text, FileNotFound);
    QCOMPARE(fixture_->platform.messages[0].style, 0);
    QCOMPARE(fixture_->platform.messages[0].title, QStringLiteral("Error"));
    QCOMPARE(entriesOf(*list_), QStringList{"/l/a.mp3"});

    loadFrom(dir_->filePath("good.mlt"));
    saveAs("after");
    QCOMPARE(entriesOf(*list_), (QStringList{"/l/a.mp3", "/g.mp3"}));
    QCOMPARE(readBytes(dir_->filePath("after.mlt")), QByteArray("/l/a.mp3\r\n/g.mp3\r\n"));
    QCOMPARE(fixture_->platform.messages.size(), 2); // and the question of the save
}

void TestPlaylistFiles::loadStopsAtLimit_data()
{
    QTest::addColumn<int>("already");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("added");
    QTest::addColumn<QStringList>("messages");
    const QString full = playlist::fullMessage();
    const QString leftOut = QStringLiteral("%1 line(s) of the playlist file were longer than any file "
                                           "path (4095 bytes) and were left out; the other entries were added.");
    // Leaves room for exactly two entries, so the rows can tell a list that just fits from one
    // with a single line too many.
    const int almostFull = playlist::kMaxEntries - 2;
    QTest::newRow("fits exactly") << almostFull << QByteArray("/x\r\n/y\r\n") << 2 << QStringList{};
    QTest::newRow("one too many") << almostFull << QByteArray("/x\r\n/y\r\n/z\r\n") << 2 << QStringList{full};
    // The message belongs to an entry that found no place, not to a full list as such: an empty
    // file adds nothing and is not complained about, while "/x" in the next row is.
    QTest::newRow("full list, empty file") << playlist::kMaxEntries << QByteArray() << 0 << QStringList{};
    QTest::newRow("full list") << playlist::kMaxEntries << QByteArray("/x") << 0 << QStringList{full};
    QTest::newRow("millions of lines") << 0 << QByteArray("\x01\x00\xff\n", 4).repeated(3'000'000)
                                       << playlist::kMaxEntries << QStringList{full};
    // The line is 104857600 bytes long, yet it only raises the count of lines left out by one, and
    // "/y" after it is still read.
    QTest::newRow("100 MB line") << 3 << "/x\n" + QByteArray(100 << 20, 'p') + "\n/y" << 2
                                 << QStringList{leftOut.arg(1)};
    // The two long lines are counted as left out and take no place, so "/x" and "/y" fill the last
    // two. "/z" then meets the full list, and both messages appear, the one about long lines
    // first.
    QTest::newRow("long lines do not count toward the limit")
        << almostFull << QByteArray(5000, 'p') + "\n/x\n" + QByteArray(5000, 'q') + "\n/y\n/z" << 2
        << QStringList{leftOut.arg(2), full};
    QTest::newRow("CR-only file of 50 paths") << 0 << QByteArray("/music/a track.mp3\r").repeated(50) << 50
                                              << QStringList{};
}

void TestPlaylistFiles::loadStopsAtLimit()
{
    QFETCH(int, already);
    QFETCH(QByteArray, bytes);
    QFETCH(int, added);
    QFETCH(QStringList, messages);
    const QStringList before = numbered(QStringLiteral("/l/"), already);
    fillList(before);
    writeBytes(dir_->filePath("big.mlt"), bytes);

    loadFrom(dir_->filePath("big.mlt"));

    QCOMPARE(list_->count(), already + added);
    // What was in the list must keep its content and order; the new entries may only come after
    // it.
    QCOMPARE(entriesOf(*list_).mid(0, already), before);
    QStringList shown;
    for (const auto& message : fixture_->platform.messages)
        shown.append(message.text);
    QCOMPARE(shown, messages);
}

// Opening a FIFO for reading blocks until a writer comes; a device or a socket
// is no list either. Each is refused before it is opened, also through a link.
void TestPlaylistFiles::loadRefusesSpecialFiles_data()
{
    QTest::addColumn<QString>("chosen"); // under the temporary folder
    QTest::newRow("FIFO") << "fifo.mlt";
    QTest::newRow("link to a FIFO") << "link-to-fifo.mlt";
    QTest::newRow("character device") << "zero.mlt";
    QTest::newRow("socket") << "socket.mlt";
}

void TestPlaylistFiles::loadRefusesSpecialFiles()
{
    QFETCH(QString, chosen);
    const QByteArray fifo = QFile::encodeName(dir_->filePath("fifo.mlt"));
    // No writer ever opens this FIFO, so a load that opened it for reading would hang until the
    // wait ran out.
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    QVERIFY(QFile::link(dir_->filePath("fifo.mlt"), dir_->filePath("link-to-fifo.mlt")));
    QVERIFY(QFile::link("/dev/zero", dir_->filePath("zero.mlt")));
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(socketFd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(dir_->filePath("socket.mlt"));
    // sun_path has a fixed size, about a hundred bytes, and needs room for the closing NUL. A long
    // temporary folder fails here instead of overrunning the array.
    QVERIFY(socketPath.size() < qsizetype(sizeof address.sun_path));
    qstrcpy(address.sun_path, socketPath.constData());
    // bind() is what creates the socket's file. The file stays until it is removed, and the
    // descriptor is kept open until the load is over.
    QCOMPARE(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    fillList({"/l/a.mp3"});

    loadFrom(dir_->filePath(chosen));
    ::close(socketFd);

    QCOMPARE(fixture_->platform.messages.size(), 1);
    QCOMPARE(fixture_->platform.messages[0].text, FileNotFound);
    QCOMPARE(fixture_->platform.messages[0].style, 0);
    QCOMPARE(entriesOf(*list_), QStringList{"/l/a.mp3"});
}

void TestPlaylistFiles::loadOfRunawayFile_data()
{
    QTest::addColumn<int>("already");
    QTest::addColumn<QString>("message");
    QTest::newRow("stops at 256 MiB, what was read stays") << 1 << FileNotFound;
    QTest::newRow("fills the list before") << playlist::kMaxEntries - 2 << playlist::fullMessage();
}

// A file too big for any list is read until the list is full, or until 256 MiB
// have given no full list; the entries read until then stay.
void TestPlaylistFiles::loadOfRunawayFile()
{
    QFETCH(int, already);
    QFETCH(QString, message);
    const QString path = dir_->filePath("runaway.mlt");
    writeBytes(path, "/a.mp3\r\n/b.mp3\r\n/c.mp3\r\n");
    // 300 MiB lies above the 256 MiB at which reading stops. The added part takes hardly any disk
    // space and holds no line end, so after the three entries the reader sees one line without an
    // end.
    QVERIFY(QFile::resize(path, qint64(300) << 20)); // sparse: NULs of one endless line
    const QStringList before = numbered(QStringLiteral("/l/"), already);
    fillList(before);

    loadFrom(path);

    // With one entry in the list all three fit and the size stops the reading; with room for two,
    // the third finds the list full, and the rest of the file no longer matters.
    const QStringList added = already == 1 ? QStringList{"/a.mp3", "/b.mp3", "/c.mp3"}
                                           : QStringList{"/a.mp3", "/b.mp3"};
    QCOMPARE(entriesOf(*list_), before + added);
    QCOMPARE(fixture_->platform.messages.size(), 1);
    QCOMPARE(fixture_->platform.messages[0].text, message);
    QCOMPARE(fixture_->platform.messages[0].title, QStringLiteral("Error"));
}

// Save List without a name writes ".mlt"; a name that begins with a dot is an
// ordinary one on Windows, so the Load dialog lists it to be picked.
void TestPlaylistFiles::realLoadDialogListsNamesBeginningWithADot()
{
    writeBytes(dir_->filePath(".mlt"), "/unnamed.mp3\r\n");
    writeBytes(dir_->filePath("mix.mlt"), "/mix.mp3\r\n");
    QVERIFY(QDir(dir_->path()).mkdir(".lists"));
    RealDialogsWindow window;
    QStringList listed;
    bool picked = false;
    // Has to be set up before the click: the dialog runs its own event loop inside click(), which
    // returns only when the dialog has closed.
    whenModalOpens([&](QWidget& modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(&modal)) {
            listed = namesListed(*dialog, dir_->path(), 3);
            picked = openListed(*dialog, ".mlt");
        }
    });

    window.form.CmdLoadList->click();

    QTRY_VERIFY_WITH_TIMEOUT(!window.form.isReadingFiles(), 20000);

    QCOMPARE(listed, (QStringList{".lists", ".mlt", "mix.mlt"}));
    QVERIFY(picked);
    QCOMPARE(entriesOf(*window.form.List1), QStringList{"/unnamed.mp3"});
}

// Load Playlist opens first where Save List writes, the add-file dialog where
// Qt's opens; then each where it was last left, picked from or cancelled,
// apart from the other. One whose folder has gone opens as the first time.
void TestPlaylistFiles::realDialogsOpenWhereTheyWereLeft()
{
    QVERIFY(QDir(dir_->path()).mkdir("lists"));
    QVERIFY(QDir(dir_->path()).mkdir("music"));
    writeBytes(dir_->filePath("lists/mix.mlt"), "/mix.mp3\r\n");
    RealDialogsWindow window;
    // Opens the dialog of `command`, tells where it opened, and leaves it in `leaveIn`.
    auto openedIn = [&](QAction* command, const QString& leaveIn, const QString& pick = {}) {
        QString opened;
        whenModalOpens([&](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            // An unexpected message box is closed at once; left open, its event loop would keep
            // trigger() from returning.
            if (!dialog)
                return static_cast<QDialog&>(modal).reject();
            opened = dialog->directory().absolutePath();
            if (pick.isEmpty()) {
                dialog->setDirectory(leaveIn);
                dialog->reject();
            } else {
                namesListed(*dialog, leaveIn, 1);
                openListed(*dialog, pick);
            }
        });
        // Returns only after the dialog has closed, so `opened` is filled in by then, and the
        // callback's references to these locals are no longer needed.
        command->trigger();
        return opened;
    };
    const QString playlists = window.platform.playlistFolder();
    QCOMPARE(openedIn(window.form.mnuLoadList, dir_->filePath("lists"), "mix.mlt"), playlists);
    // Waits until the chosen list is loaded before the next dialog is opened.
    QTRY_COMPARE(entriesOf(*window.form.List1), QStringList{"/mix.mp3"});
    QCOMPARE(openedIn(window.form.mnuaddfile2, dir_->filePath("music")), QDir::currentPath());
    // The playlist dialog opens in "lists", although the add-file dialog was left in "music" in
    // between: each remembers its own folder.
    QCOMPARE(openedIn(window.form.mnuLoadList, dir_->path()), dir_->filePath("lists"));
    QCOMPARE(openedIn(window.form.mnuaddfile2, dir_->path()), dir_->filePath("music"));
    QCOMPARE(openedIn(window.form.mnuLoadList, dir_->path()), dir_->path());
    QCOMPARE(window.platform.dialogFolders().loadPlaylist, dir_->path());
    QVERIFY(QDir(dir_->filePath("music")).removeRecursively());
    // The add-file dialog was last left in dir_, so removing "music" does not matter yet. Only
    // after both remembered folders are set to the missing "music" do the dialogs fall back, one
    // to the current folder and the other to the playlist folder.
    QCOMPARE(openedIn(window.form.mnuaddfile2, dir_->path()), dir_->path());
    window.platform.dialogFolders().addFile = dir_->filePath("music");
    window.platform.dialogFolders().loadPlaylist = dir_->filePath("music");
    QCOMPARE(openedIn(window.form.mnuaddfile2, dir_->path()), QDir::currentPath());
    QCOMPARE(openedIn(window.form.mnuLoadList, dir_->path()), playlists);
}

// The dialog lists a share whose reads hang: it types what it lists by name,
// so the window goes on, and the list chosen is loaded once its read goes through.
void TestPlaylistFiles::realLoadDialogOnAHungShareKeepsAnswering()
{
    writeBytes(dir_->filePath("shared.mlt"), "/s/a.mp3\r\n");
    StallingMount mount(dir_->path());
    if (!mount.failure().isEmpty())
        QSKIP(qPrintable(mount.failure()));
    mount.stall();
    Watchdog watchdog(std::chrono::seconds(20), [&mount] { mount.release(); });
    RealDialogsWindow window;
    QStringList listed;
    bool picked = false;
    whenModalOpens([&](QWidget& modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(&modal)) {
            dialog->setDirectory(mount.path());
            listed = namesListed(*dialog, mount.path(), 1);
            // Long enough for the listing to have asked every name its type.
            QTest::qWait(300);
            picked = openListed(*dialog, "shared.mlt");
        }
    });
    QTimer releaseOnceLoading;
    // `picked` stays false until the choice is made, so the mount is not released while the dialog
    // lists it: names have to appear with reads still stalled. Only the load's own held read,
    // after the choice, sets off the release.
    connect(&releaseOnceLoading, &QTimer::timeout, this, [&] {
        if (picked && mount.heldReads() > 0)
            mount.release();
    });
    releaseOnceLoading.start(10);

    window.form.CmdLoadList->click();

    QTRY_VERIFY_WITH_TIMEOUT(!window.form.isReadingFiles(), 20000);

    QVERIFY2(!watchdog.finish(), "the window waited for a held read");
    QCOMPARE(listed, QStringList{"shared.mlt"});
    QVERIFY(picked);
    QCOMPARE(entriesOf(*window.form.List1), QStringList{"/s/a.mp3"});
}

// The folder the dialog was left in is on a share that hangs since: the
// dialog opens as the first time while the look-up of that folder is still
// held, and the window does not wait for it (nor does Qt's dialog, which
// remembers the folder a dialog was last left in too).
void TestPlaylistFiles::realDialogLeftOnAHungShareOpensAsTheFirstTime()
{
    QVERIFY(QDir(dir_->path()).mkpath("hung/left"));
    StallingMount mount(dir_->path());
    if (!mount.failure().isEmpty())
        QSKIP(qPrintable(mount.failure()));
    RealDialogsWindow window;
    whenModalOpens([&](QWidget& modal) {
        // The first dialog is left in the folder while the share still answers; the stall comes
        // afterwards, so only the second opening meets it.
        if (auto* dialog = qobject_cast<QFileDialog*>(&modal))
            dialog->setDirectory(mount.pathOf("hung/left"));
        static_cast<QDialog&>(modal).reject();
    });
    window.form.mnuaddfile2->trigger();
    QCOMPARE(window.platform.dialogFolders().addFile, mount.pathOf("hung/left"));
    mount.stall();
    Watchdog watchdog(std::chrono::seconds(20), [&mount] { mount.release(); });
    QString opened;
    int heldAsItOpened = 0;
    whenModalOpens([&](QWidget& modal) {
        // Read as the dialog appears: a number above 0 shows that the look-up of the remembered
        // folder had begun and was still held, so the dialog did not wait for its result.
        heldAsItOpened = mount.heldReads();
        if (auto* dialog = qobject_cast<QFileDialog*>(&modal))
            opened = dialog->directory().absolutePath();
        static_cast<QDialog&>(modal).reject();
    });
    window.form.mnuaddfile2->trigger();
    mount.release();
    QVERIFY2(!watchdog.finish(), "the window waited for the held look-up");
    QVERIFY(heldAsItOpened > 0);
    QCOMPARE(opened, QDir::currentPath());
    // Cancelling the second dialog replaces the remembered folder on the share by the one where it
    // opened.
    QCOMPARE(window.platform.dialogFolders().addFile, QDir::currentPath());
}

// A closed dialog lets go of the icons its list was given: the next one
// reads them again and shows every folder and file with one.
void TestPlaylistFiles::realLoadDialogsEachShowIconsInTheirLists()
{
    writeBytes(dir_->filePath("mix.mlt"), "/mix.mp3\r\n");
    QVERIFY(QDir(dir_->path()).mkdir("lists"));
    RealDialogsWindow window;
    // The second round is the one that matters: icons handed to the first dialog's list are gone
    // with it, and the next has to get its own.
    for (int shown = 1; shown <= 2; ++shown) {
        QStringList withIcons;
        whenModalOpens([&](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            if (!dialog)
                return;
            namesListed(*dialog, dir_->path(), 2);
            // "listView" is the object name Qt gives the file list in its own dialog; native
            // dialogs have no such widget.
            const QListView& view = *dialog->findChild<QListView*>(QStringLiteral("listView"));
            // Collects the names of the rows whose icon really yields a 16 pixel picture, as an
            // icon object can be present and still draw nothing. They are sorted so that the
            // comparison does not depend on the order in the view.
            const auto named = [&] {
                QStringList names;
                for (int row = 0; row < view.model()->rowCount(view.rootIndex()); ++row) {
                    const QModelIndex entry = view.model()->index(row, 0, view.rootIndex());
                    if (!entry.data(Qt::DecorationRole).value<QIcon>().pixmap(16).isNull())
                        names << entry.data().toString();
                }
                names.sort();
                return names;
            };
            // What the listing holds by then is checked below, waited for or not.
            (void)QTest::qWaitFor([&] { return named().size() == 2; });
            withIcons = named();
            dialog->reject();
        });

        window.form.CmdLoadList->click();

        QTRY_VERIFY_WITH_TIMEOUT(!window.form.isReadingFiles(), 20000);

        QCOMPARE(withIcons, (QStringList{"lists", "mix.mlt"}));
    }
}

void TestPlaylistFiles::realLoadDialogReturnsATypedMissingName_data()
{
    QTest::addColumn<QString>("typed"); // below the temporary folder, which the dialog shows
    QTest::newRow("missing name") << "gone.mlt";
    QTest::newRow("name in a missing folder") << "none/gone.mlt";
    // mix.mlt exists, but the typed name is not completed to it: "mix" is opened as it stands and
    // fails like the others.
    QTest::newRow("name without its extension") << "mix";
}

// The dialog refuses nothing: the command opens what was typed and tells that it failed.
void TestPlaylistFiles::realLoadDialogReturnsATypedMissingName()
{
    QFETCH(QString, typed);
    writeBytes(dir_->filePath("mix.mlt"), "/mix.mp3\r\n");
    RealDialogsWindow window;
    playlist::appendEntries(*window.form.List1, {"/l/a.mp3"});
    QString refusal;
    QString text, title;
    // Starts with a value other than the expected one, so that the check for NoIcon cannot pass
    // when no message box appeared.
    QMessageBox::Icon icon = QMessageBox::Critical;
    whenModalOpens([&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        if (!dialog)
            return;
        dialog->setDirectory(dir_->path());
        refusal = openTyped(*dialog, typed);
        // Set up while the file dialog is still open, because the message box can come as soon as
        // it has closed. The inner callback fills variables of the test function itself, which
        // live on after the outer callback has returned.
        whenModalOpens([&](QWidget& next) {
            if (auto* box = qobject_cast<QMessageBox*>(&next)) {
                text = box->text();
                title = box->windowTitle();
                icon = box->icon();
                box->button(QMessageBox::Ok)->click();
            }
        });
    });

    window.form.CmdLoadList->click();

    QTRY_VERIFY_WITH_TIMEOUT(!window.form.isReadingFiles(), 20000);

    QCOMPARE(refusal, QString());
    QCOMPARE(text, FileNotFound);
    QCOMPARE(title, QStringLiteral("Error"));
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(entriesOf(*window.form.List1), QStringList{"/l/a.mp3"});
}

QTEST_MAIN(TestPlaylistFiles)
#include "test_playlist_files.moc"
