// The add-folder dialog on a temporary folder tree.
#include "platform/files/folder_path.h"
#include "platform/files/locale_bytes.h"
#include "platform/forms/twips.h"
#include "playlist/file_list.h"
#include "playlist/folder_list.h"
#include "playlist/form3.h"
#include "playlist/mounted_volumes.h"
#include "playlist/playlist_entries.h"
#include "support/folder_tree.h"
#include "support/form1_fixture.h"
#include "support/removed_current_folder.h"
#include "support/stalling_mount.h"
#include "support/watchdog.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Makes an empty file or a folder under a name given as raw bytes, which
// QString paths cannot always express.
bool makeRawEntry(const QByteArray& path, bool folder)
{
    // Both calls take the bytes as they stand. mkdir fails on a folder that already exists, while
    // open without O_EXCL also succeeds on an existing file, so true means the file is there, not
    // that it is new.
    if (folder)
        return ::mkdir(path.constData(), 0755) == 0;
    const int file = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
    return file >= 0 && ::close(file) == 0;
}

// Removes raw-byte entries at the end of a test: QTemporaryDir reads names as
// UTF-8 and cannot remove those that are not.
struct RawEntriesRemoved {
    // The order matters because remove() deletes a folder only once it is empty: a file has to
    // come before the folder that holds it.
    QList<QByteArray> paths; // innermost first
    // Working from a destructor covers the early return of a failed QVERIFY too. Results are
    // ignored, so an entry that was never made, or an empty path, does no harm here.
    ~RawEntriesRemoved()
    {
        for (const QByteArray& path : paths)
            ::remove(path.constData());
    }
};

// The colours the tests expect: DarkGrey behind the window and the two lists, Green for the text
// of the lists.
const QColor Green(0, 255, 0), DarkGrey(64, 64, 64);
const QString NoFiles = QStringLiteral("No files were found in specific folder");

using playlist::entriesOf;

// Rows are matched by the full path kept under Qt::UserRole, not by the text they show. Null means
// no such row, which opensOnCurrentFolderAndItsVolume uses to prove that a dot folder is left out.
// The item still belongs to the list.
QListWidgetItem* folderItem(FolderList& list, const QString& fullPath)
{
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->data(Qt::UserRole).toString() == fullPath)
            return list.item(row);
    return nullptr;
}

// A double click as the view sees it: the press of a first click, then the double click.
void doubleClick(FolderList& list, QListWidgetItem* item)
{
    // visualItemRect answers in viewport coordinates, so the clicks below are sent to the viewport
    // and not to the list widget itself.
    const QPoint at = list.visualItemRect(item).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
}
}

// Runs Form3 against the main form of a Form1Fixture and judges it by what it leaves behind: the
// entries of List1, the messages recorded by the fixture's platform, and the folder kept in
// platform.folders. A typical test calls openDialogOn, acts by mouse, key or signal, then reads
// those. The tree in tree_ is shared by all tests, so a test that removes or adds entries works in
// a temporary folder of its own. Fixture and dialog are new for each data row.
class TestForm3 : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds these slots by name: initTestCase runs once before all tests, init and cleanup
    // run around each test and each of its data rows, and a slot ending in _data fills the table
    // for the test of the same name.
    void initTestCase();
    void init();
    void cleanup();

    void designState_data();
    void designState();
    void windowSettings();
    void opensOnCurrentFolderAndItsVolume();
    void opensOnARemovedCurrentFolderAndTellsIt();
    void opensWhereTheLastWasLeft_data();
    void opensWhereTheLastWasLeft();
    void keptFolderGoneOpensOnTheCurrentOne();
    void keptFolderOnAHungShareOpensOnTheCurrentOne();
    void folderPathForm_data();
    void folderPathForm();
    void okAppendsMp3FilesOfOpenFolder_data();
    void okAppendsMp3FilesOfOpenFolder();
    void okTwiceAddsEachFileTwice();
    void okWithoutMp3FilesShowsMessage_data();
    void okWithoutMp3FilesShowsMessage();
    void okOnFolderGoneAddsNothing_data();
    void okOnFolderGoneAddsNothing();
    void okStopsAtLimit();
    void openingVanishedFolderKeepsList();
    void foldersOnAHungShareAreToldAsUnreadable();
    void cancelAndClosingAddNothing_data();
    void cancelAndClosingAddNothing();
    void driveNotReadyLeavesFolderList_data();
    void driveNotReadyLeavesFolderList();
    void anotherVolumeStartsAtItsRoot();
    void volumeKeepsItsCurrentFolder_data();
    void volumeKeepsItsCurrentFolder();
    void currentFolderGoneGivesTheRoot();
    void currentFolderOnAHungShareGivesTheRoot();
    void escapeLeavesTheDialogOpen();
    void enterClicksTheFocusedButton_data();
    void enterClicksTheFocusedButton();
    void everyRefusedFileIsNamed_data();
    void everyRefusedFileIsNamed();
    void namesThatAreNotUtf8AreAdded_data();
    void namesThatAreNotUtf8AreAdded();
    void onlyRegularFilesAreListed();
    void screenReaderNames_data();
    void screenReaderNames();
    void driveListTellsItsVolume();

private:
    QString music(const QString& below = {}) const;
    void openDialogOn(const QString& folder);
    QString otherReadyVolume(const QString& root);
    void switchDrive(const QString& root);

    // Built once in initTestCase and only read afterwards.
    QTemporaryDir tree_;
    // The process's current folder before the first test, put back by cleanup after each one.
    QString startFolder_;
    std::unique_ptr<Form1Fixture> fixture_;
    // Declared after fixture_ so that it is destroyed first: the dialog is built on a reference to
    // the fixture's form.
    std::unique_ptr<Form3> dialog_;
};

void TestForm3::initTestCase()
{
    QVERIFY(tree_.isValid());
    startFolder_ = QDir::currentPath();
    // Of the entries directly in music, Ok is expected to add just A.MP3, b.mp3 and c.Mp3. The
    // others are near misses: a dot file, other extensions, a file named mp3 without a dot, and a
    // pipe and a folder whose names end in .mp3. The mixed case shows that the pattern *.mp3
    // ignores case.
    makeTree(tree_.path(), {"music/b.mp3", "music/A.MP3", "music/c.Mp3", "music/d.wav", "music/e.au",
                            "music/.hidden.mp3", "music/notes.txt", "music/mp3", "music/pipe.mp3|",
                            "music/folder.mp3/", "music/sub/inner.mp3", "music/.secret/x.mp3",
                            "empty/", "subonly/deep/x.mp3", "others/x.wav", "others/y.au"});
}

void TestForm3::init()
{
    fixture_ = std::make_unique<Form1Fixture>();
    // With no folder kept from an earlier opening, Form3 starts on the process's current folder,
    // so many tests rely on this being music.
    QVERIFY(QDir::setCurrent(music()));
}

void TestForm3::cleanup()
{
    // The dialog goes before the form it refers to. The current folder belongs to the whole
    // process, so it is restored here and not left to the next test.
    dialog_.reset();
    fixture_.reset();
    QDir::setCurrent(startFolder_);
}

QString TestForm3::music(const QString& below) const
{
    // Without an argument the path must have no trailing slash, because it is compared with
    // FolderList::path(), which drops one.
    return below.isEmpty() ? tree_.filePath("music") : tree_.filePath("music/" + below);
}

// Shows a new dialog and then moves Dir1 to the folder by setPath, which returns an empty string
// on success and the reason otherwise. Drive1 is not touched, so it keeps the volume the dialog
// opened with. When a dialog already exists, the new one is built before the old one is destroyed.
void TestForm3::openDialogOn(const QString& folder)
{
    dialog_ = std::make_unique<Form3>(*fixture_->form);
    dialog_->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
    QVERIFY(dialog_->Dir1->setPath(folder).isEmpty());
}

// One row per control, found by its object name. Geometry is written in twips and converted by
// twipsRect. The caption is compared for push buttons only, so the other rows leave it empty.
void TestForm3::designState_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("coloured");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Drive1") << "Drive1" << twipsRect(0, 0, 1815, 315) << true << "";
    QTest::newRow("Dir1") << "Dir1" << twipsRect(0, 300, 1875, 3690) << true << "";
    QTest::newRow("CmdOk") << "CmdOk" << twipsRect(60, 3960, 855, 315) << false << "Ok";
    QTest::newRow("CmdCancel") << "CmdCancel" << twipsRect(900, 3960, 855, 315) << false << "Cancel";
    // This rectangle lies inside that of Dir1: it spans 180 to 1635 across and 2340 to 3372 down,
    // within 0 to 1875 and 300 to 3990. It does not cover the folder list because File1 stays
    // hidden, as windowSettings checks.
    QTest::newRow("File1") << "File1" << twipsRect(180, 2340, 1455, 1032) << false << "";
}

void TestForm3::designState()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, coloured);
    QFETCH(QString, caption);
    openDialogOn(music());
    auto* control = dialog_->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    if (coloured) {
        QCOMPARE(control->palette().color(QPalette::Base), DarkGrey);
        QCOMPARE(control->palette().color(QPalette::Text), Green);
    }
    // QDialog makes its push buttons autoDefault unless told otherwise, and Enter pressed
    // elsewhere in the dialog would then click one. With both flags off, Enter acts only on the
    // button that has the focus.
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->text(), caption);
        QVERIFY(!button->isDefault() && !button->autoDefault());
    }
}

void TestForm3::windowSettings()
{
    openDialogOn(music());
    QCOMPARE(dialog_->windowTitle(), QStringLiteral("Form3"));
    QCOMPARE(dialog_->size(), QSize(twipsToPixelsX(1836), twipsToPixelsY(4320)));
    QCOMPARE(dialog_->palette().color(QPalette::Window), DarkGrey);
    // Equal minimum and maximum sizes would fix the window's size, so a difference shows that it
    // can be resized.
    QVERIFY(dialog_->minimumSize() != dialog_->maximumSize());
    QVERIFY(dialog_->windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
    QVERIFY(!dialog_->File1->isVisible());
    QCOMPARE(dialog_->File1->pattern(), QStringLiteral("*.mp3"));
    // QApplication::focusWidget() is null while no window of the application is active, so the Tab
    // walk below has to wait for activation.
    dialog_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
    dialog_->Drive1->setFocus();
    // Tab must go from Drive1 to Dir1, CmdOk and CmdCancel, and the fourth step must land on
    // Drive1 again, which proves the ring is closed with nothing else in it. The casts give the
    // braced list one element type.
    for (QWidget* next : {static_cast<QWidget*>(dialog_->Dir1), static_cast<QWidget*>(dialog_->CmdOk),
                          static_cast<QWidget*>(dialog_->CmdCancel), static_cast<QWidget*>(dialog_->Drive1)}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

// The dialog is never shown here, so the constructor alone must have filled both lists. Dir1 holds
// rows for the folders above, up to the root, for the open folder, which is the current row, and
// for its subfolders except those starting with a dot.
void TestForm3::opensOnCurrentFolderAndItsVolume()
{
    dialog_ = std::make_unique<Form3>(*fixture_->form);
    QCOMPARE(dialog_->Dir1->path(), music());
    QCOMPARE(dialog_->Drive1->currentData().toString(), volumeRootOf(music()));
    QCOMPARE(dialog_->Dir1->currentItem()->data(Qt::UserRole).toString(), music());
    QVERIFY(folderItem(*dialog_->Dir1, music("sub")));
    QVERIFY(folderItem(*dialog_->Dir1, tree_.path()));
    QVERIFY(folderItem(*dialog_->Dir1, "/"));
    QVERIFY(!folderItem(*dialog_->Dir1, music(".secret")));
}

// A current folder removed meanwhile is still the one shown, as any folder that
// cannot be read: told once the dialog shows, and Ok adds nothing from it.
void TestForm3::opensOnARemovedCurrentFolderAndTellsIt()
{
    // Replaces the current folder set by init with one that has been removed. Its path() still
    // names the lost folder, and failure() is empty only if the setup worked.
    RemovedCurrentFolder removed;
    QVERIFY2(removed.failure().isEmpty(), qPrintable(removed.failure()));
    // The part both messages share; the sentence after it differs between opening the dialog and
    // pressing Ok.
    const QString why = QStringLiteral("Could not read the folder %1: No such file or directory. ").arg(removed.path());
    dialog_ = std::make_unique<Form3>(*fixture_->form);
    QCOMPARE(dialog_->Dir1->path(), removed.path());
    QCOMPARE(dialog_->Dir1->currentItem()->data(Qt::UserRole).toString(), removed.path());
    QVERIFY(folderItem(*dialog_->Dir1, QFileInfo(removed.path()).path()));
    QCOMPARE(dialog_->Drive1->currentData().toString(), volumeRootOf(removed.path()));
    // The constructor has met the unreadable folder by now but must stay quiet: the message is due
    // only once the dialog is shown. It arrives through the event loop, which is why the count is
    // then polled with QTRY_COMPARE.
    QVERIFY(fixture_->platform.messages.isEmpty());

    dialog_->show();
    QTRY_COMPARE(fixture_->platform.messages.size(), 1);
    QCOMPARE(fixture_->platform.messages[0].text, why + "Choose another drive or folder.");
    QCOMPARE(fixture_->platform.messages[0].style, 48);
    QCOMPARE(fixture_->platform.messages[0].title, QStringLiteral("Error"));
    QVERIFY(dialog_->isVisible());

    // Ok reads the folder again, so the failure is told a second time with its own ending, and the
    // dialog still closes.
    dialog_->CmdOk->click();
    QCOMPARE(fixture_->platform.messages.size(), 2);
    QCOMPARE(fixture_->platform.messages[1].text, why + "Nothing was added to the playlist.");
    QCOMPARE(fixture_->form->List1->count(), 0);
    QVERIFY(!dialog_->isVisible());
}

void TestForm3::opensWhereTheLastWasLeft_data()
{
    QTest::addColumn<QString>("way"); // how the first opening closed
    QTest::newRow("Ok") << "ok";
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("closed from its title bar") << "close";
}

// Each way of closing must store the open folder in platform.folders.addFolder, and a second Form3
// on the same fixture must start there. The process's current folder is still music, so opening on
// music/sub can only come from the kept value.
void TestForm3::opensWhereTheLastWasLeft()
{
    QFETCH(QString, way);
    openDialogOn(music());
    doubleClick(*dialog_->Dir1, folderItem(*dialog_->Dir1, music("sub")));
    QCOMPARE(dialog_->Dir1->path(), music("sub"));
    if (way == "ok")
        dialog_->CmdOk->click();
    else if (way == "cancel")
        dialog_->CmdCancel->click();
    else
        dialog_->close();
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(fixture_->platform.folders.addFolder, music("sub"));

    dialog_ = std::make_unique<Form3>(*fixture_->form);
    QCOMPARE(dialog_->Dir1->path(), music("sub"));
    QCOMPARE(dialog_->Drive1->currentData().toString(), volumeRootOf(music("sub")));
    QVERIFY(folderItem(*dialog_->Dir1, music()));
}

// A folder kept from before that has gone since is not told: the dialog
// opens as the first time, on the process's current folder.
void TestForm3::keptFolderGoneOpensOnTheCurrentOne()
{
    // A path that initTestCase never made stands in for a folder that has vanished since the last
    // opening.
    fixture_->platform.folders.addFolder = tree_.filePath("gone");
    dialog_ = std::make_unique<Form3>(*fixture_->form);
    dialog_->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
    QCOMPARE(dialog_->Dir1->path(), music());
    QCOMPARE(dialog_->Drive1->currentData().toString(), volumeRootOf(music()));
    // A message from opening would come through the event loop after show(), so the loop gets 50
    // ms to deliver one before its absence is checked.
    QTest::qWait(50);
    QVERIFY(fixture_->platform.messages.isEmpty());
}

// The folder kept from before lies on a share that hangs since: the dialog
// opens as the first time while the listing of that folder is still held.
void TestForm3::keptFolderOnAHungShareOpensOnTheCurrentOne()
{
    QTemporaryDir shared;
    makeTree(shared.path(), {"hung/left/a.mp3", "hung/left/sub/"});
    // Locals are destroyed in reverse order, so the mount goes before the folder it is built on.
    // Where no such mount can be made, failure() says why and the test is skipped, not failed.
    StallingMount mount(shared.path());
    if (!mount.failure().isEmpty())
        QSKIP(qPrintable(mount.failure()));
    fixture_->platform.folders.addFolder = mount.pathOf("hung/left");
    // The stall begins before the dialog is built, so the constructor itself runs into the held
    // listing.
    mount.stall();
    // If the dialog waited for the listing without end, the test would never return. After 20
    // seconds the watchdog releases the mount, and finish() then returns true, which fails the
    // check below.
    Watchdog watchdog(std::chrono::seconds(20), [&mount] { mount.release(); });
    dialog_ = std::make_unique<Form3>(*fixture_->form);
    // Read before the release, while the listing is still held. A count above zero proves that the
    // kept folder was really tried; without it the test would also pass if the dialog ignored the
    // kept folder.
    const int heldAsItOpened = mount.heldReads();
    // Released ahead of the checks, because a failing QVERIFY returns at once and would leave the
    // listing held.
    mount.release();
    QVERIFY2(!watchdog.finish(), "the dialog waited for the held listing");
    QVERIFY(heldAsItOpened > 0);
    QCOMPARE(dialog_->Dir1->path(), music());
    QCOMPARE(dialog_->Drive1->currentData().toString(), volumeRootOf(music()));
    dialog_->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
    QTest::qWait(50);
    QVERIFY(fixture_->platform.messages.isEmpty());
}

// path() has no trailing slash except for the root, which is nothing but a slash. The entry column
// shows why pathInFolder must treat the root apart: joining "/" and "x.mp3" with another slash
// would give "//x.mp3".
void TestForm3::folderPathForm_data()
{
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("entry"); // of x.mp3 in that folder
    QTest::newRow("root") << "/" << "/" << "/x.mp3";
    QTest::newRow("root written twice") << "//" << "/" << "/x.mp3";
    QTest::newRow("folder with trailing slash") << music() + "/" << music() << music("x.mp3");
    QTest::newRow("folder through ..") << music("sub/..") << music() << music("x.mp3");
}

void TestForm3::folderPathForm()
{
    QFETCH(QString, opened);
    QFETCH(QString, path);
    QFETCH(QString, entry);
    // The list works on its own here, without a dialog or a drive list.
    FolderList list;
    QVERIFY(list.setPath(opened).isEmpty());
    QCOMPARE(list.path(), path);
    QCOMPARE(pathInFolder(list.path(), "x.mp3"), entry);
}

void TestForm3::okAppendsMp3FilesOfOpenFolder_data()
{
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("clicked");       // clicked once
    QTest::addColumn<QString>("doubleClicked"); // opened from the list
    QTest::addColumn<QStringList>("added");
    // The expected order as well as the expected set, since the entries are compared as a list.
    const QStringList musicFiles{music("A.MP3"), music("b.mp3"), music("c.Mp3")};
    QTest::newRow("open folder") << music() << "" << "" << musicFiles;
    // A single click only highlights a row; the files still come from the folder that is open, not
    // from the highlighted one.
    QTest::newRow("highlighted subfolder not opened") << music() << music("sub") << "" << musicFiles;
    QTest::newRow("double-clicked subfolder") << music() << "" << music("sub")
                                              << QStringList{music("sub/inner.mp3")};
    QTest::newRow("double-clicked folder above") << music("sub") << "" << music() << musicFiles;
}

void TestForm3::okAppendsMp3FilesOfOpenFolder()
{
    QFETCH(QString, opened);
    QFETCH(QString, clicked);
    QFETCH(QString, doubleClicked);
    QFETCH(QStringList, added);
    // Two entries, a selected row and a text are set up first, so the checks after Ok can show
    // that new files go to the end and that neither the selection nor the text moves.
    fixture_->form->List1->addItems({"/l/a.mp3", "/l/b.mp3"});
    fixture_->form->List1->setCurrentRow(1);
    fixture_->form->Text1->setText("/l/b.mp3");
    openDialogOn(opened);
    FolderList& dir = *dialog_->Dir1;
    if (!clicked.isEmpty()) {
        QListWidgetItem* item = folderItem(dir, clicked);
        QTest::mouseClick(dir.viewport(), Qt::LeftButton, {}, dir.visualItemRect(item).center());
        QCOMPARE(dir.currentItem(), item);
        // The current row has changed but the open folder has not, which sets a click apart from
        // the double click below.
        QCOMPARE(dir.path(), opened);
    }
    if (!doubleClicked.isEmpty()) {
        doubleClick(dir, folderItem(dir, doubleClicked));
        QCOMPARE(dir.path(), doubleClicked);
    }

    QTest::mouseClick(dialog_->CmdOk, Qt::LeftButton);

    QCOMPARE(entriesOf(*fixture_->form->List1), QStringList({"/l/a.mp3", "/l/b.mp3"}) + added);
    QCOMPARE(fixture_->form->List1->currentRow(), 1);
    QCOMPARE(fixture_->form->Text1->text(), QStringLiteral("/l/b.mp3"));
    QVERIFY(fixture_->platform.messages.isEmpty());
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(dialog_->result(), int(QDialog::Accepted));
}

// Both openings share one fixture, so the second adds to the list the first left behind. Adding
// does not look for duplicates: inner.mp3 ends up there twice.
void TestForm3::okTwiceAddsEachFileTwice()
{
    for (int opening = 0; opening < 2; ++opening) {
        openDialogOn(music("sub"));
        dialog_->CmdOk->click();
    }
    QCOMPARE(entriesOf(*fixture_->form->List1), QStringList({music("sub/inner.mp3"), music("sub/inner.mp3")}));
}

// The subonly row shows that the search does not go down into subfolders, as its only MP3 file
// lies in subonly/deep.
void TestForm3::okWithoutMp3FilesShowsMessage_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("empty folder") << "empty";
    QTest::newRow("MP3 files in subfolders only") << "subonly";
    QTest::newRow("WAV and AU files only") << "others";
}

void TestForm3::okWithoutMp3FilesShowsMessage()
{
    QFETCH(QString, folder);
    fixture_->form->List1->addItem("/l/a.mp3");
    openDialogOn(tree_.filePath(folder));
    dialog_->CmdOk->click();
    // Exactly one message, the old entry untouched and the dialog closed: finding nothing still
    // ends the dialog.
    QCOMPARE(fixture_->platform.messages.size(), 1);
    QCOMPARE(fixture_->platform.messages[0].text, NoFiles);
    QCOMPARE(fixture_->platform.messages[0].style, 0);
    QCOMPARE(fixture_->platform.messages[0].title, QStringLiteral("Error"));
    QCOMPARE(entriesOf(*fixture_->form->List1), QStringList{"/l/a.mp3"});
    QVERIFY(!dialog_->isVisible());
}

// The reasons are the system's own error texts, so the message must carry the actual cause and not
// one fixed sentence.
void TestForm3::okOnFolderGoneAddsNothing_data()
{
    QTest::addColumn<bool>("replacedByFile");
    QTest::addColumn<QString>("reason");
    QTest::newRow("removed") << false << "No such file or directory";
    QTest::newRow("replaced by a file") << true << "Not a directory";
}

void TestForm3::okOnFolderGoneAddsNothing()
{
    QFETCH(bool, replacedByFile);
    QFETCH(QString, reason);
    QTemporaryDir scratch;
    const QString folder = scratch.filePath("gone");
    makeTree(scratch.path(), {"gone/a.mp3"});
    openDialogOn(folder);
    // The folder disappears after the dialog has opened it, so Ok can notice only by reading it
    // afresh. Files seen earlier must not be added.
    QVERIFY(QDir(folder).removeRecursively());
    // Without a trailing slash makeTree creates a plain file, which takes the place of the folder
    // under the same name.
    if (replacedByFile)
        makeTree(scratch.path(), {"gone"});

    dialog_->CmdOk->click();

    QCOMPARE(fixture_->platform.messages.size(), 1);
    QCOMPARE(fixture_->platform.messages[0].text,
             QStringLiteral("Could not read the folder %1: %2. Nothing was added to the playlist.")
                 .arg(folder, reason));
    QCOMPARE(fixture_->platform.messages[0].title, QStringLiteral("Error"));
    QCOMPARE(fixture_->form->List1->count(), 0);
    QVERIFY(!dialog_->isVisible());
}

// Filling the list to one below kMaxEntries leaves a single free place. Of the three MP3 files in
// music, A.MP3 takes it as row kMaxEntries - 1, and b.mp3 and c.Mp3 are left out with one message
// for both.
void TestForm3::okStopsAtLimit()
{
    QStringList full;
    for (int i = 0; i < playlist::kMaxEntries - 1; ++i)
        full.append(QStringLiteral("/l/%1.mp3").arg(i));
    fixture_->form->List1->addItems(full);
    openDialogOn(music());
    dialog_->CmdOk->click();
    QCOMPARE(fixture_->form->List1->count(), playlist::kMaxEntries);
    QCOMPARE(fixture_->form->List1->item(playlist::kMaxEntries - 1)->text(), music("A.MP3"));
    QCOMPARE(fixture_->platform.messages.size(), 1);
    QCOMPARE(fixture_->platform.messages[0].text, playlist::fullMessage());
    QVERIFY(!dialog_->isVisible());
}

// The share the open folder lies on hangs: a folder double-clicked, and the
// folder of Ok, are each waited for a while, then told as unreadable.
void TestForm3::foldersOnAHungShareAreToldAsUnreadable()
{
    QTemporaryDir shared;
    makeTree(shared.path(), {"hung/left/a.mp3", "hung/b.mp3"});
    StallingMount mount(shared.path());
    if (!mount.failure().isEmpty())
        QSKIP(qPrintable(mount.failure()));
    // Opened before the stall, because the row for hung/left exists only if this first listing
    // succeeds.
    openDialogOn(mount.pathOf("hung"));
    mount.stall();
    Watchdog watchdog(std::chrono::seconds(20), [&mount] { mount.release(); });
    // The limit as the messages give it. The double click and Ok each wait once, about 4 seconds
    // together, well below the 20 seconds of the watchdog.
    const QString unanswered = QStringLiteral("it did not answer within 2 seconds");

    // The double click fails and leaves "hung" open, so Ok then tries "hung" itself. That is why
    // the two messages name different folders.
    doubleClick(*dialog_->Dir1, folderItem(*dialog_->Dir1, mount.pathOf("hung/left")));
    dialog_->CmdOk->click();
    const int held = mount.heldReads();
    mount.release();

    QVERIFY2(!watchdog.finish(), "the dialog waited for the held listing");
    QVERIFY(held > 0);
    QCOMPARE(fixture_->platform.messages.size(), 2);
    QCOMPARE(fixture_->platform.messages[0].text,
             QStringLiteral("Could not open the folder %1: %2. The folder %3 stays open.")
                 .arg(mount.pathOf("hung/left"), unanswered, mount.pathOf("hung")));
    QCOMPARE(fixture_->platform.messages[1].text,
             QStringLiteral("Could not read the folder %1: %2. Nothing was added to the playlist.")
                 .arg(mount.pathOf("hung"), unanswered));
    QCOMPARE(fixture_->form->List1->count(), 0);
    QVERIFY(!dialog_->isVisible());
}

void TestForm3::openingVanishedFolderKeepsList()
{
    QTemporaryDir scratch;
    makeTree(scratch.path(), {"sub/"});
    openDialogOn(scratch.path());
    // Taken before the folder is removed; the row remains in the list afterwards and is what a
    // user could still double-click.
    QListWidgetItem* sub = folderItem(*dialog_->Dir1, scratch.filePath("sub"));
    QVERIFY(QDir(scratch.filePath("sub")).removeRecursively());
    // Emitting the signal reaches the dialog's handler directly, without depending on where the
    // row lies on screen.
    emit dialog_->Dir1->itemDoubleClicked(sub);
    QCOMPARE(dialog_->Dir1->path(), scratch.path());
    QCOMPARE(fixture_->platform.messages.size(), 1);
    QVERIFY(fixture_->platform.messages[0].text.startsWith("Could not open the folder " + scratch.filePath("sub")));
    QVERIFY(dialog_->isVisible());
}

void TestForm3::cancelAndClosingAddNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("window closed") << "close";
}

// Neither way may add files or show a message, though the open folder does hold MP3 files.
void TestForm3::cancelAndClosingAddNothing()
{
    QFETCH(QString, how);
    openDialogOn(music());
    if (how == "cancel")
        QTest::mouseClick(dialog_->CmdCancel, Qt::LeftButton);
    else
        dialog_->close();
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(fixture_->form->List1->count(), 0);
    QVERIFY(fixture_->platform.messages.isEmpty());
}

// The first folder exists but is not the root of a volume, the second does not exist at all. Both
// must count as not ready.
void TestForm3::driveNotReadyLeavesFolderList_data()
{
    QTest::addColumn<QString>("drive");
    QTest::newRow("unmounted: a folder, no longer a mount point") << tree_.filePath("empty");
    QTest::newRow("removed: the mount point is gone") << tree_.filePath("gone");
}

void TestForm3::driveNotReadyLeavesFolderList()
{
    QFETCH(QString, drive);
    openDialogOn(music());
    const int rows = dialog_->Dir1->count();
    // The row carries the path as its data, which is what a switch of drive goes by. Adding it
    // does not change the selection; setting the last index, count() - 1, does.
    dialog_->Drive1->addItem(drive, drive);
    dialog_->Drive1->setCurrentIndex(dialog_->Drive1->count() - 1);
    // Drive1 stays on the drive that was picked while Dir1 keeps its folder and its rows, so the
    // two may name different volumes until another drive is picked.
    QCOMPARE(dialog_->Drive1->currentData().toString(), drive);
    QCOMPARE(dialog_->Dir1->path(), music());
    QCOMPARE(dialog_->Dir1->count(), rows);
    QVERIFY(fixture_->platform.messages.isEmpty());
}

// A ready volume other than `root`, listed in the drive list; empty when the machine has none.
QString TestForm3::otherReadyVolume(const QString& root)
{
    // The mounted volumes come first, then a few usual mount points in case none of those will do.
    // The first candidate that is ready and is not `root` wins.
    QStringList candidates = mountedVolumeRoots();
    candidates << "/" << "/dev/shm" << "/run";
    for (const QString& candidate : candidates) {
        if (candidate == root || !volumeIsReady(candidate))
            continue;
        // switchDrive looks the volume up in Drive1, so a volume missing there gets a row. This
        // needs dialog_ to exist already.
        if (dialog_->Drive1->findData(candidate) < 0)
            dialog_->Drive1->addItem(candidate, candidate);
        return candidate;
    }
    return {};
}

void TestForm3::switchDrive(const QString& root)
{
    // The root must have a row: findData gives -1 for an unknown one, which would clear the
    // selection. Picking the volume already shown changes no index and so causes no switch.
    dialog_->Drive1->setCurrentIndex(dialog_->Drive1->findData(root));
}

void TestForm3::anotherVolumeStartsAtItsRoot()
{
    openDialogOn(music());
    const QString other = otherReadyVolume(volumeRootOf(music()));
    if (other.isEmpty())
        QSKIP("no second ready volume on this machine");
    switchDrive(other);
    // This dialog has not opened any folder on the other volume, so there is none to return to and
    // its root is shown.
    QCOMPARE(dialog_->Dir1->path(), other);
    QVERIFY(fixture_->platform.messages.isEmpty());
}

void TestForm3::volumeKeepsItsCurrentFolder_data()
{
    QTest::addColumn<QString>("opened"); // in the dialog before the switch; empty: none
    QTest::addColumn<QString>("shown");  // on switching back
    QTest::newRow("the process's current folder") << "" << music();
    QTest::newRow("a folder opened in the dialog") << music("sub") << music("sub");
    QTest::newRow("the folder above, opened in the dialog") << tree_.path() << tree_.path();
}

void TestForm3::volumeKeepsItsCurrentFolder()
{
    QFETCH(QString, opened);
    QFETCH(QString, shown);
    openDialogOn(music());
    // Opened by a double click and not by setPath, so that the folder is chosen the way a user
    // does it.
    if (!opened.isEmpty())
        doubleClick(*dialog_->Dir1, folderItem(*dialog_->Dir1, opened));
    const QString root = volumeRootOf(music());
    const QString other = otherReadyVolume(root);
    if (other.isEmpty())
        QSKIP("no second ready volume on this machine");
    // Leaving and coming back is the point: the folder shown on return must be the one last open
    // on that volume, not its root.
    switchDrive(other);
    switchDrive(root);
    QCOMPARE(dialog_->Dir1->path(), shown);
    QCOMPARE(dialog_->Drive1->currentData().toString(), root);
    // The next opening starts again from the process's current folder.
    dialog_ = std::make_unique<Form3>(*fixture_->form);
    // The dialog before was replaced without Ok, Cancel or closing, so it had kept no folder when
    // this one was built. After a proper close it would open where the last was left, as
    // opensWhereTheLastWasLeft shows.
    QCOMPARE(dialog_->Dir1->path(), music());
}

void TestForm3::currentFolderGoneGivesTheRoot()
{
    QTemporaryDir scratch;
    makeTree(scratch.path(), {"gone/"});
    openDialogOn(scratch.filePath("gone"));
    const QString root = volumeRootOf(scratch.path());
    const QString other = otherReadyVolume(root);
    if (other.isEmpty())
        QSKIP("no second ready volume on this machine");
    // The order matters: the folder is removed while another volume is shown, so the loss is met
    // only on switching back. The root then takes its place without a message.
    switchDrive(other);
    QVERIFY(QDir(scratch.filePath("gone")).removeRecursively());
    switchDrive(root);
    QCOMPARE(dialog_->Dir1->path(), root);
    QVERIFY(fixture_->platform.messages.isEmpty());
}

// The volume's current folder lies where its share hangs since: picking the
// volume again waits for it a while, then shows the volume's root.
void TestForm3::currentFolderOnAHungShareGivesTheRoot()
{
    QTemporaryDir shared;
    makeTree(shared.path(), {"hung/left/"});
    StallingMount mount(shared.path());
    if (!mount.failure().isEmpty())
        QSKIP(qPrintable(mount.failure()));
    openDialogOn(mount.pathOf("hung"));
    const QString root = volumeRootOf(mount.path());
    // The mount has to count as a volume of its own, with "hung" below its root. Otherwise the
    // switch back would lead to a different volume and the stalled folder would play no part.
    QCOMPARE(root, mount.path());
    // The mount was made for this test, so Drive1 may have no row for it yet, and switchDrive
    // needs one.
    if (dialog_->Drive1->findData(root) < 0)
        dialog_->Drive1->addItem(root, root);
    const QString other = otherReadyVolume(root);
    if (other.isEmpty())
        QSKIP("no second ready volume on this machine");
    switchDrive(other);
    // Stalled only after the switch away, so that the return to the volume is the first to meet
    // the held folder.
    mount.stall();
    Watchdog watchdog(std::chrono::seconds(20), [&mount] { mount.release(); });
    switchDrive(root);
    const int held = mount.heldReads();
    mount.release();
    QVERIFY2(!watchdog.finish(), "the dialog waited for the held listing");
    QVERIFY(held > 0);
    QCOMPARE(dialog_->Dir1->path(), root);
    QVERIFY(fixture_->platform.messages.isEmpty());
}

// QDialog closes on Escape by default, and this dialog must not. The key is sent to a list, a
// button and a combo box in turn, since each handles keys in its own way before passing them on.
void TestForm3::escapeLeavesTheDialogOpen()
{
    openDialogOn(music());
    dialog_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
    for (QWidget* focused : {static_cast<QWidget*>(dialog_->Dir1), static_cast<QWidget*>(dialog_->CmdOk),
                             static_cast<QWidget*>(dialog_->Drive1)}) {
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Escape);
        QVERIFY(dialog_->isVisible());
    }
    // A rejected dialog also gives 0, so this shows only that nothing was accepted; the visibility
    // check in the loop shows that it did not close.
    QCOMPARE(dialog_->result(), 0);
    QCOMPARE(fixture_->form->List1->count(), 0);
}

// Keys travel as int because the column is declared so, and are turned back into Qt::Key for the
// click. The one file added by Ok is music/sub/inner.mp3.
void TestForm3::enterClicksTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("added");
    QTest::newRow("Ok, Return") << "CmdOk" << int(Qt::Key_Return) << 1;
    QTest::newRow("Ok, keypad Enter") << "CmdOk" << int(Qt::Key_Enter) << 1;
    QTest::newRow("Cancel, Return") << "CmdCancel" << int(Qt::Key_Return) << 0;
    QTest::newRow("Cancel, keypad Enter") << "CmdCancel" << int(Qt::Key_Enter) << 0;
}

void TestForm3::enterClicksTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, added);
    openDialogOn(music("sub"));
    auto* focused = dialog_->findChild<QPushButton*>(button);
    focused->setFocus();
    // A real Enter key on the keypad arrives with KeypadModifier, so the event is given the same
    // form.
    const auto modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(focused, Qt::Key(key), modifiers);
    // Polled, so the test also holds if the click takes effect a little after the key event.
    QTRY_VERIFY(!dialog_->isVisible());
    QCOMPARE(fixture_->form->List1->count(), added);
}

// The names are written as the message shows them, with a backslash and a letter, while the files
// on disk hold a real line feed or carriage return. Shown raw, those would break the message into
// lines.
void TestForm3::everyRefusedFileIsNamed_data()
{
    QTest::addColumn<int>("refused");
    QTest::addColumn<QStringList>("named");
    QTest::addColumn<QString>("more");
    QTest::newRow("one") << 1 << QStringList{"x\\n1.mp3"} << "";
    QTest::newRow("three") << 3 << QStringList{"x\\n1.mp3", "x\\n2.mp3", "x\\r3.mp3"} << "";
    QStringList ten;
    // Two digits, 01 to 10, match the names that the test creates when more than nine files are
    // refused. Of twelve refused files ten are named, leaving 12 - 10 = 2 for "and 2 more".
    for (int i = 1; i <= 10; ++i)
        ten << QStringLiteral("x\\n%1.mp3").arg(i, 2, 10, QLatin1Char('0'));
    QTest::newRow("twelve: ten named, the rest counted") << 12 << ten << "and 2 more";
}

void TestForm3::everyRefusedFileIsNamed()
{
    QFETCH(int, refused);
    QFETCH(QStringList, named);
    QFETCH(QString, more);
    QTemporaryDir scratch;
    QStringList files{"good.mp3"};
    for (int i = 1; i <= refused; ++i) {
        // Padding keeps name order equal to number order once there are two digits: without it 10
        // would sort before 2, and the ten names shown would not be 01 to 10.
        const QString number = refused > 9 ? QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')) : QString::number(i);
        // In the row with three files the last gets a carriage return, so both escapes are tried:
        // i = 3 gives "x", a carriage return and "3.mp3", expected as x\r3.mp3 in the message.
        files << (i == 3 && refused == 3 ? "x\r" : "x\n") + number + ".mp3";
    }
    makeTree(scratch.path(), files);
    openDialogOn(scratch.path());
    dialog_->CmdOk->click();
    // One refused file does not stop the rest: good.mp3 is added, and all refusals share a single
    // message.
    QCOMPARE(entriesOf(*fixture_->form->List1), QStringList{scratch.filePath("good.mp3")});
    QCOMPARE(fixture_->platform.messages.size(), 1);
    const QString text = fixture_->platform.messages[0].text;
    for (const QString& name : named)
        QVERIFY2(text.contains(scratch.path() + "/" + name), qPrintable(text));
    if (refused > 1)
        QVERIFY2(text.startsWith(QString::number(refused) + " files were not added"), qPrintable(text));
    QVERIFY2(text.endsWith(more), qPrintable(text));
    // The folder's path occurs once for each file named, so its count proves that no file is named
    // twice and that none beyond the expected ones is.
    QCOMPARE(text.count(scratch.path()), named.size());
}

// None of these byte strings is valid UTF-8: a lone byte above 0x7F stands for a letter in Latin-1
// but is incomplete in UTF-8, and the last row cuts a two-byte and a three-byte sequence short.
// When adding rows, note that a \x escape swallows every hex digit after it, so the next character
// must not be 0-9 or a-f.
void TestForm3::namesThatAreNotUtf8AreAdded_data()
{
    QTest::addColumn<QByteArray>("folder"); // below the scratch folder; empty: itself
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("Latin-1 file name") << QByteArray() << QByteArray("caf\xE9.mp3");
    QTest::newRow("Latin-1 extension") << QByteArray() << QByteArray("song.MP\xB3.mp3");
    QTest::newRow("Latin-1 folder name") << QByteArray("d\xE9j\xE0") << QByteArray("x.mp3");
    QTest::newRow("cut UTF-8 sequence") << QByteArray("\xC3") << QByteArray("\xE2\x82.mp3");
}

void TestForm3::namesThatAreNotUtf8AreAdded()
{
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, file);
    QTemporaryDir scratch;
    const QByteArray root = QFile::encodeName(scratch.path());
    const QByteArray below = folder.isEmpty() ? root : root + '/' + folder;
    // Declared after scratch, so it is destroyed first and the temporary folder is left with
    // nothing it cannot remove. The file is listed before its folder; with no folder the second
    // path is empty.
    RawEntriesRemoved removed{{below + '/' + file, folder.isEmpty() ? QByteArray() : below}};
    if (!folder.isEmpty())
        QVERIFY(makeRawEntry(below, true));
    QVERIFY(makeRawEntry(below + '/' + file, false));
    openDialogOn(scratch.path());
    if (!folder.isEmpty()) {
        // The row is looked up by the same conversion from bytes to QString that its path must
        // have gone through. A lossy conversion would leave the item null.
        QListWidgetItem* item = folderItem(*dialog_->Dir1, fromLocaleBytes(below));
        QVERIFY(item);
        doubleClick(*dialog_->Dir1, item);
    }
    dialog_->CmdOk->click();
    QVERIFY(fixture_->platform.messages.isEmpty());
    const QStringList entries = entriesOf(*fixture_->form->List1);
    QCOMPARE(entries.size(), 1);
    // Compared as bytes, since the point is that the entry leads back to the exact name on disk
    // and not merely to a similar text.
    QCOMPARE(toLocaleBytes(entries[0]), below + '/' + file);
}

void TestForm3::onlyRegularFilesAreListed()
{
    QTemporaryDir scratch;
    makeTree(scratch.path(), {"real.mp3", "pipe.mp3|", "socket.mp3="});
    // Links are judged by what they lead to: the link to real.mp3 counts as a file, while those to
    // a device, to a missing file and to a pipe do not.
    QVERIFY(QFile::link(scratch.filePath("real.mp3"), scratch.filePath("link.mp3")));
    QVERIFY(QFile::link("/dev/null", scratch.filePath("device.mp3")));
    QVERIFY(QFile::link(scratch.filePath("missing.mp3"), scratch.filePath("broken.mp3")));
    QVERIFY(QFile::link(scratch.filePath("pipe.mp3"), scratch.filePath("pipelink.mp3")));
    openDialogOn(scratch.path());
    dialog_->CmdOk->click();
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(entriesOf(*fixture_->form->List1),
             (QStringList{scratch.filePath("link.mp3"), scratch.filePath("real.mp3")}));
}

// The names a screen reader is given are separate from what is on screen: the dialog is read as
// "Add folder" although its title is Form3.
void TestForm3::screenReaderNames_data()
{
    QTest::addColumn<QString>("control"); // empty: the dialog itself
    QTest::addColumn<QString>("name");
    QTest::newRow("dialog") << "" << "Add folder";
    QTest::newRow("Drive1") << "Drive1" << "Drive";
    QTest::newRow("Dir1") << "Dir1" << "Folder";
}

void TestForm3::screenReaderNames()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    openDialogOn(music());
    QWidget* widget = control.isEmpty() ? dialog_.get() : dialog_->findChild<QWidget*>(control);
    // The interface belongs to Qt's accessibility cache, so the test must not delete it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(dialog_->windowTitle(), QString("Form3"));
}

// The drive list is read as "Drive", its value (and text) the volume it shows; its rows
// stay reachable through its list, which the reader can open and close.
void TestForm3::driveListTellsItsVolume()
{
    openDialogOn(music());
    QAccessibleInterface* drives = QAccessible::queryAccessibleInterface(dialog_->Drive1);
    QVERIFY(drives);
    QCOMPARE(drives->role(), QAccessible::ComboBox);
    QCOMPARE(drives->text(QAccessible::Value), volumeRootOf(music()));
    // Not a volume that is ready, so Dir1 stays where it was, yet the drive list must still report
    // the row picked.
    const QString absent = QStringLiteral("/media/absent volume");
    dialog_->Drive1->addItem(absent, absent);
    switchDrive(absent);
    QCOMPARE(drives->text(QAccessible::Name), QString("Drive"));
    QCOMPARE(drives->text(QAccessible::Value), absent);
    // What AT-SPI reads as the box's text.
    QAccessibleTextInterface* shown = drives->textInterface();
    QVERIFY(shown);
    QCOMPARE(shown->text(0, shown->characterCount()), absent);
    // The box has one child, its list view, and the rows are reached through that. Child and index
    // must agree in both directions, or a reader could lose its place.
    QCOMPARE(drives->childCount(), 1);
    QCOMPARE(drives->child(0)->object(), dialog_->Drive1->view());
    QCOMPARE(drives->indexOfChild(drives->child(0)), 0);
    QVERIFY(drives->actionInterface());
    // The same action opens the list and, when repeated, closes it. The wait in between makes sure
    // the second call meets an open list.
    drives->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    QVERIFY(QTest::qWaitForWindowExposed(dialog_->Drive1->view()->window()));
    drives->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    // Polled because the popup may take a moment to hide.
    QTRY_VERIFY(!dialog_->Drive1->view()->isVisible());
}

// Supplies main() with the QApplication that the widgets need. The include after it brings in the
// moc output, needed because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestForm3)
#include "test_form3.moc"
