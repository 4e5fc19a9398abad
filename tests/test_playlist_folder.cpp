// Save List and the Load Playlist dialog through the real platform services, run
// from a copy of this program in a folder the user may write or may not, or
// installed under a prefix with its desktop entry (playlist_folder.sh makes it;
// EXPECT_PROGRAM_FOLDER says which).
#include "platform/kept_settings.h"
#include "platform/playlist_folder.h"
#include "platform/qt_platform_services.h"
#include "platform/table_registry.h"
#include "player/form1.h"
#include "support/fake_media_player.h"
#include "support/file_bytes.h"

#include <QApplication>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

namespace {
// The real services, with the input box answered and message boxes recorded.
class AnsweringPlatform : public QtPlatformServices {
public:
    QString answer;
    QStringList messages;
    QString inputBox(const QString&, const QString&) override { return answer; }
    void messageBox(const QString& text, int, const QString&) override { messages.append(text); }
};

bool programFolderWritable()
{
    return ::access(QFile::encodeName(QCoreApplication::applicationDirPath()).constData(), W_OK) == 0;
}

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}
}

class TestPlaylistFolder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void saveGoesToThePlaylistFolder();
    void loadDialogShowsThatFolder();
    void installedIsTheLayout_data();
    void installedIsTheLayout();

private:
    QString expectedFolder_;
};

void TestPlaylistFolder::initTestCase()
{
    // As the program names itself, which names its data folder and its desktop entry.
    QApplication::setApplicationName(QStringLiteral("Tarnwick Audio Player"));
    QGuiApplication::setDesktopFileName(QStringLiteral("example.brindlecode.Tarnwick"));
    // As the program's dialogs: no sidebar of Qt's own history, which other
    // processes write as their dialogs close.
    keepQtFileDialogHistoryOff();
    const QByteArray expected = qgetenv("EXPECT_PROGRAM_FOLDER");
    QVERIFY2(expected == "writable" || expected == "unwritable" || expected == "installed",
             "run through playlist_folder.sh");
    // Installed, the program's folder may be writable (root writes anywhere) and is still not used.
    QCOMPARE(programFolderWritable(), expected != "unwritable");
    QVERIFY(dataFolder().startsWith(qEnvironmentVariable("XDG_DATA_HOME") + QLatin1Char('/')));
    expectedFolder_ = expected == "writable" ? QCoreApplication::applicationDirPath() : dataFolder();
}

void TestPlaylistFolder::saveGoesToThePlaylistFolder()
{
    QVERIFY(!QFileInfo::exists(dataFolder())); // made when needed
    FakeMediaPlayer player;
    AnsweringPlatform platform;
    TableRegistry registry;
    Form1 form(player, platform, registry);
    form.List1->addItems({"/m/a.mp3", "/m/b.mp3"});
    platform.answer = QStringLiteral("mix");

    form.CmdSaveList->click();
    QTRY_VERIFY_WITH_TIMEOUT(!form.isReadingFiles(), 20000);

    QCOMPARE(platform.messages, QStringList{});
    QCOMPARE(readBytes(expectedFolder_ + QStringLiteral("/mix.mlt")), QByteArray("/m/a.mp3\r\n/m/b.mp3\r\n"));
    QCOMPARE(QFileInfo::exists(dataFolder()), expectedFolder_ == dataFolder());
    QCOMPARE(QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/mix.mlt")),
             expectedFolder_ != dataFolder());
}

void TestPlaylistFolder::loadDialogShowsThatFolder()
{
    QFileDialog plain;
    plain.setOption(QFileDialog::DontUseNativeDialog);
    const QList<QUrl> standard = plain.sidebarUrls();
    QList<QUrl> shown;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        shown = dialog->sidebarUrls();
        dialog->reject();
    });
    AnsweringPlatform platform;

    QCOMPARE(platform.showOpen(QStringLiteral("Load Playlist"), QStringLiteral("PlayList Files|*.mlt"),
                              PlatformServices::OpenDialog::LoadPlaylist).fileName,
             QString());

    QCOMPARE(shown, standard + QList<QUrl>{QUrl::fromLocalFile(expectedFolder_)});
}

// Layouts under a scratch prefix: "bin" and "entry" say what is made there.
void TestPlaylistFolder::installedIsTheLayout_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("desktopFileName");
    QTest::addColumn<bool>("installed");
    const QString name = QStringLiteral("example.brindlecode.Tarnwick");
    const QString entry = QStringLiteral("share/applications/") + name + QStringLiteral(".desktop");
    QTest::newRow("bin beside its entry") << "bin" << entry << name << true;
    QTest::newRow("bin without an entry (unpacked)") << "bin" << QString() << name << false;
    QTest::newRow("another program's entry") << "bin" << "share/applications/other.desktop" << name << false;
    QTest::newRow("a build folder beside an entry") << "build" << entry << name << false;
    QTest::newRow("no desktop name") << "bin" << entry << QString() << false;
}

void TestPlaylistFolder::installedIsTheLayout()
{
    QFETCH(QString, programFolder);
    QFETCH(QString, entry);
    QFETCH(QString, desktopFileName);
    QFETCH(bool, installed);
    QTemporaryDir prefix;
    QVERIFY(QDir(prefix.path()).mkpath(programFolder));
    if (!entry.isEmpty()) {
        QVERIFY(QDir(prefix.path()).mkpath(QFileInfo(entry).path()));
        QVERIFY(QFile(prefix.filePath(entry)).open(QIODevice::WriteOnly));
    }

    QCOMPARE(isInstalledProgram(prefix.filePath(programFolder), desktopFileName), installed);
}

QTEST_MAIN(TestPlaylistFolder)
#include "test_playlist_folder.moc"
