// The player's settings file: its text, a damaged or missing file, when it is written.
#include "platform/files/locale_bytes.h"
#include "platform/kept_settings.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks the settings text both ways, the fallback to defaults, and when the file is written. The
// text tests call formatKeptSettings and parseKeptSettings directly. The file tests put something
// at a path in a fresh temporary folder and read atStart() from a KeptSettingsFile built on that
// path. The writing tests first give follow() a callback that returns the current settings, then
// call changed() for a delayed write or writeNow() for one at once. Declaring the metatype lets
// test rows carry whole KeptSettings values.
Q_DECLARE_METATYPE(KeptSettings)

namespace {
KeptSettings levels(int volume, int balance, bool mute)
{
    KeptSettings settings;
    settings.volume = volume;
    settings.balance = balance;
    settings.mute = mute;
    return settings;
}

} // namespace

class TestKeptSettings : public QObject {
    Q_OBJECT
private slots:
    void foldersKeepTheirBytes();
    // Qt Test runs the private slots in this order; a name ending in _data is no test but fills
    // the rows for the slot of the same name.
    void whatDoesNotReadGivesTheDefault_data();
    void whatDoesNotReadGivesTheDefault();
    void fileThatIsNotSettingsGivesTheDefaults_data();
    void fileThatIsNotSettingsGivesTheDefaults();
    void changesSettleBeforeTheyAreWritten();
    void writtenNowIntoAFolderMadeForIt();
    void failedWriteIsTriedAgain();
};

// Any name a folder can have comes back byte for byte: line breaks, "=",
// "%", blanks at either end, bytes that are not UTF-8.
void TestKeptSettings::foldersKeepTheirBytes()
{
    KeptSettings settings = levels(-2500, 5000, true);
    // The byte e9 would open a three-byte sequence in UTF-8 and a blank cannot continue it, so
    // this name survives only if it is never passed through UTF-8 unescaped.
    settings.folders.addFile = fromLocaleBytes("/m/caf\xe9 = 100%");
    settings.folders.loadPlaylist = QStringLiteral("/lists/two\nlines\r ");
    settings.folders.addFolder = QStringLiteral(" /leading blank/ünï");
    const QByteArray text = formatKeptSettings(settings);
    // Three levels and three folders, one line each, make six line ends. The break and the CR
    // inside the playlist folder must therefore be written in some other form.
    QVERIFY2(!text.contains('\r') && text.count('\n') == 6, text.constData());
    QCOMPARE(parseKeptSettings(text), settings);
}

void TestKeptSettings::whatDoesNotReadGivesTheDefault_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<KeptSettings>("expected");
    QTest::newRow("all three") << QByteArray("volume=-1200\nbalance=-600\nmute=true\n") << levels(-1200, -600, true);
    // A blank in a key makes another key.
    QTest::newRow("CR LF and blanks") << QByteArray("volume = -1200 \r\nmute=true\r\n") << levels(0, 0, true);
    QTest::newRow("values with blanks after =") << QByteArray("volume= -1200\r\nmute=true \r\n")
                                                << levels(-1200, 0, true);
    QTest::newRow("unknown keys and lines") << QByteArray("colour=red\nnonsense\n=5\nbalance=300")
                                            << levels(0, 300, false);
    QTest::newRow("the ends of the ranges") << QByteArray("volume=-10000\nbalance=5000\n")
                                            << levels(-10000, 5000, false);
    QTest::newRow("louder than full, as a mixer sets it") << QByteArray("volume=300\nbalance=-600")
                                                        << levels(300, -600, false);
    // Each value is judged alone: 2001 falls back to 0 while the balance after it still counts.
    QTest::newRow("louder than the player plays") << QByteArray("volume=2001\nbalance=-600")
                                                  << levels(0, -600, false);
    // One past the end gives the default 0, not the nearest end -10000: values are dropped, not
    // clamped.
    QTest::newRow("below silent") << QByteArray("volume=-10001") << levels(0, 0, false);
    QTest::newRow("balance past an end") << QByteArray("balance=-5001\nmute=true") << levels(0, 0, true);
    QTest::newRow("not numbers") << QByteArray("volume=-12dB\nbalance=0x10") << levels(0, 0, false);
    QTest::newRow("too large for an int") << QByteArray("volume=-99999999999") << levels(0, 0, false);
    QTest::newRow("mute neither true nor false") << QByteArray("mute=yes\nvolume=-5") << levels(-5, 0, false);
    QTest::newRow("cut off in a line") << QByteArray("volume=-1200\nmute=tr") << levels(-1200, 0, false);
    QTest::newRow("the last of two") << QByteArray("volume=-1200\nvolume=-300") << levels(-300, 0, false);
}

void TestKeptSettings::whatDoesNotReadGivesTheDefault()
{
    QFETCH(QByteArray, text);
    QFETCH(KeptSettings, expected);
    QCOMPARE(parseKeptSettings(text), expected);
}

void TestKeptSettings::fileThatIsNotSettingsGivesTheDefaults_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("no file") << "absent";
    QTest::newRow("empty") << "empty";
    QTest::newRow("random bytes") << "random";
    QTest::newRow("larger than any settings file") << "huge";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("unreadable") << "unreadable";
}

// Each read gives the defaults, without a word; the file is left alone.
void TestKeptSettings::fileThatIsNotSettingsGivesTheDefaults()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("tarnwick.conf");
    // "absent" matches none of these branches, so nothing is ever made at the path.
    if (kind == "empty")
        writeBytes(path, {});
    if (kind == "random") {
        QByteArray bytes(4096, Qt::Uninitialized);
        // Starts 13, 252, 235; as 7919 is odd, each run of 256 bytes holds every byte value once,
        // line breaks and zero included, and the same on every run.
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 7919 + 13) % 256);
        writeBytes(path, bytes);
    }
    // One good line and 2,097,152 line breaks: if the file were parsed, the volume would be -1200,
    // so the defaults show that it was refused.
    if (kind == "huge")
        writeBytes(path, "volume=-1200\n" + QByteArray(2 << 20, '\n'));
    if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir("tarnwick.conf"));
    if (kind == "unreadable") {
        writeBytes(path, "volume=-1200\n");
        QFile::setPermissions(path, QFile::WriteOwner);
        // Taking away the read permission does not stop every user, so the test first finds out
        // whether the file still opens.
        if (QFile(path).open(QIODevice::ReadOnly))
            QSKIP("root reads any file");
    }
    const KeptSettingsFile file(path);
    QCOMPARE(file.atStart(), KeptSettings());
}

// A slider dragged changes the level at every step: it is written once, with
// the last, after the changes have stopped.
void TestKeptSettings::changesSettleBeforeTheyAreWritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tarnwick.conf");
    KeptSettingsFile file(path);
    KeptSettings current;
    int asked = 0;
    file.follow([&] {
        ++asked;
        return current;
    });
    for (int step = 1; step <= 20; ++step) {
        current.volume = -step;
        file.changed();
        QTest::qWait(5);
    }
    // The steps are about 5 ms apart, so this holds only while the settling time is longer than
    // such a gap and starts afresh at each change.
    QVERIFY(!QFile::exists(path));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 10000);
    QCOMPARE(asked, 1);
    QCOMPARE(KeptSettingsFile(path).atStart(), current);
}

// Exit writes at once; the configuration folder may not be there yet.
void TestKeptSettings::writtenNowIntoAFolderMadeForIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config/tarnwick/tarnwick.conf");
    KeptSettingsFile file(path);
    const KeptSettings current = levels(-700, 800, true);
    file.follow([&] { return current; });
    file.changed();
    // No event loop runs between this call and the check, so the write must be finished when the
    // call returns.
    file.writeNow();
    QCOMPARE(readBytes(path), formatKeptSettings(current));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()); // no temporary left
}

// A folder that cannot be made leaves the file unwritten, quietly; once it
// can be, the next change writes it.
void TestKeptSettings::failedWriteIsTriedAgain()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("config"), "a file where the folder should be");
    const QString path = dir.filePath("config/tarnwick.conf");
    KeptSettingsFile file(path);
    KeptSettings current = levels(-700, 0, false);
    file.follow([&] { return current; });
    file.writeNow();
    QVERIFY(!QFile::exists(path));
    QVERIFY(QFile::remove(dir.filePath("config")));
    // The settings are the same as at the failed attempt: that attempt must not have marked them
    // as written.
    file.writeNow();
    QCOMPARE(KeptSettingsFile(path).atStart(), current);
}

QTEST_MAIN(TestKeptSettings)
#include "test_kept_settings.moc"
