// Save List and the Load Playlist dialog through the real platform services, run
// from a copy of this program in a folder the user may write or may not
// (playlist_folder.sh makes it; EXPECT_PROGRAM_FOLDER says which).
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
    void saveGoesWhereTheUserMayWrite();
    void loadDialogShowsThatFolder();

private:
    QString expectedFolder_;
};

void TestPlaylistFolder::initTestCase()
{
    // As the program names itself, which names its data folder.
    QApplication::setApplicationName(QStringLiteral("Tarnwick Audio Player"));
    const QByteArray expected = qgetenv("EXPECT_PROGRAM_FOLDER");
    QVERIFY2(expected == "writable" || expected == "unwritable", "run through playlist_folder.sh");
    QCOMPARE(programFolderWritable(), expected == "writable");
    QVERIFY(dataFolder().startsWith(qEnvironmentVariable("XDG_DATA_HOME") + QLatin1Char('/')));
    expectedFolder_ = programFolderWritable() ? QCoreApplication::applicationDirPath() : dataFolder();
}

void TestPlaylistFolder::saveGoesWhereTheUserMayWrite()
{
    QVERIFY(!QFileInfo::exists(dataFolder())); // made when needed
    FakeMediaPlayer player;
    AnsweringPlatform platform;
    TableRegistry registry;
    Form1 form(player, platform, registry);
    form.List1->addItems({"/m/a.mp3", "/m/b.mp3"});
    platform.answer = QStringLiteral("mix");

    form.CmdSaveList->click();

    QCOMPARE(platform.messages, QStringList{});
    QCOMPARE(readBytes(expectedFolder_ + QStringLiteral("/mix.mlt")), QByteArray("/m/a.mp3\r\n/m/b.mp3\r\n"));
    QCOMPARE(QFileInfo::exists(dataFolder()), !programFolderWritable());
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

    QCOMPARE(platform.showOpen(QStringLiteral("Load Playlist"), QStringLiteral("PlayList Files|*.mlt")).fileName,
             QString());

    QCOMPARE(shown, standard + QList<QUrl>{QUrl::fromLocalFile(expectedFolder_)});
}

QTEST_MAIN(TestPlaylistFolder)
#include "test_playlist_folder.moc"
