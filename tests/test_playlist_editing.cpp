// Adding files and folders, Rem and Rem All: through the seam for the logic,
// and with the real message boxes and file dialog where they can be driven.
#include "playlist/folder_list.h"
#include "playlist/form3.h"
#include "playlist/playlist_entries.h"
#include "support/playlist_fixture.h"
#include "support/folder_tree.h"
#include "support/modal_driver.h"
#include "support/real_dialogs_window.h"
#include "support/removed_current_folder.h"
#include "support/release_when_held.h"
#include "support/stalling_mount.h"
#include "support/user_routes.h"
#include "support/watchdog.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

namespace {
// These are compared letter for letter with what the window asks for. The filters are in the
// seam's form, a name and its patterns parted by a bar; the tests with the real dialog expect the
// same filters in Qt's form, with the patterns in parentheses.
const QString Title = QStringLiteral("Load your MP3.");
const QString AllSupported =
    QStringLiteral("All Supported Files|*.MP3;*.WAV;*.AU;*.FLAC;*.OGG;*.OGA;*.OPUS;*.M4A");
const QString Mp3Only = QStringLiteral("MP3 Files|*.MP3");
// Used as text alone: no test here creates files at these paths, and the list takes them all the
// same.
const QStringList Five{"/a/1.mp3", "/a/2.mp3", "/a/3.mp3", "/a/4.mp3", "/a/5.mp3"};

using Playlist = PlaylistFixture;

// Values copied out of the box while it is open, to be compared after the route has returned.
struct SeenMessageBox {
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Call it before the action that opens the box: a modal box blocks that action until it is
// answered. The handler keeps a reference to seen, which must therefore outlive the route. A modal
// of another kind leaves seen at its defaults, so the checks on its text fail.
void answerMessageBox(SeenMessageBox& seen)
{
    whenModalOpens([&seen](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        if (!box)
            return;
        seen = {box->text(), box->windowTitle(), box->icon(), box->standardButtons()};
        box->button(QMessageBox::Ok)->click();
    });
}

// What a file dialog showed, kept for checks after it has closed.
struct SeenFileDialog {
    QString title;
    QStringList filters;
    QString nameField;
    QStringList shown;
};

// Shows the folder in the dialog, waits for its listing and records it.
void inspectFileDialog(QFileDialog& dialog, const QString& folder, int expectedCount, SeenFileDialog& seen)
{
    // The title, filters and name field are read before the folder is changed, so they are the
    // state in which the window opened the dialog.
    seen.title = dialog.windowTitle();
    seen.filters = dialog.nameFilters();
    auto* nameField = dialog.findChild<QLineEdit*>("fileNameEdit");
    // The tests expect an empty name field, so a field that is not found needs a text of its own,
    // or it would pass as empty.
    seen.nameField = nameField ? nameField->text() : QStringLiteral("<no name field>");
    dialog.setDirectory(folder);
    auto* view = dialog.findChild<QListView*>("listView");
    // Rows are counted below the view's root index, since the model behind the view is a tree of
    // folders and its top level is not the folder shown.
    auto shownCount = [view] { return view->model()->rowCount(view->rootIndex()); };
    // Qt's dialog fills its listing from the event loop, so the rows come some time after
    // setDirectory. On a timeout this only warns; the rows recorded so far then fail the caller's
    // comparison.
    if (!QTest::qWaitFor([&] { return shownCount() == expectedCount; }))
        qWarning("the dialog did not list the expected number of files");
    for (int row = 0; row < shownCount(); ++row)
        seen.shown << view->model()->index(row, 0, view->rootIndex()).data().toString();
    // Makes the result independent of the view's own order. The expected lists have to be written
    // in this order too, such as a.mp3, B.MP3, c.Wav.
    seen.shown.sort(Qt::CaseInsensitive);
}
}

// Two kinds of window serve these tests. Playlist answers dialogs from openAnswers and records
// requests and messages; RealDialogsWindow opens real ones. For those, a handler is handed to
// whenModalOpens before the action starts, because the action returns only once the modal has
// closed; the handler copies what it saw into locals, closes the dialog, and the checks follow. A
// route such as "key:Ctrl+F" or "menu:mnuaddfile2" names the way a command is given, so one test
// covers several ways to the same command.
class TestPlaylistEditing : public QObject {
    Q_OBJECT
private slots:
    void addFileAppendsTheChosenPath_data();
    void addFileAppendsTheChosenPath();
    void cancelledDialogChangesNothing_data();
    void cancelledDialogChangesNothing();
    void pathWithALineBreakIsRefused_data();
    void pathWithALineBreakIsRefused();
    void fullListRefusesBeforeTheDialog();
    void remRemovesTheSelectedEntry_data();
    void remRemovesTheSelectedEntry();
    void remWithNothingSelectedSaysSo_data();
    void remWithNothingSelectedSaysSo();
    void remAllEmptiesListAndText_data();
    void remAllEmptiesListAndText();
    void removingLeavesThePlayerAlone();
    void realMessageBoxes_data();
    void realMessageBoxes();
    void realFileDialogTitleFilterAndCase_data();
    void realFileDialogTitleFilterAndCase();
    void realFileDialogChoiceIsAddedAndNotCarriedOver();
    void realFileDialogListsWhatItCanOpen_data();
    void realFileDialogListsWhatItCanOpen();
    void realFileDialogAppendsATypedMissingName_data();
    void realFileDialogAppendsATypedMissingName();
    void realFileDialogRefusesATypedSpecialFile_data();
    void realFileDialogRefusesATypedSpecialFile();
    void realDialogsLookATypedNameUpAwayFromTheWindow_data();
    void realDialogsLookATypedNameUpAwayFromTheWindow();
    void realFileDialogListsByATypedPattern_data();
    void realFileDialogListsByATypedPattern();
    void realFileDialogRefusesAndTakesTheNextChoice_data();
    void realFileDialogRefusesAndTakesTheNextChoice();
    void addFolderShowsForm3Modally_data();
    void addFolderShowsForm3Modally();
    void addFolderTellsOfARemovedCurrentFolderOverTheDialog();
};

void TestPlaylistEditing::addFileAppendsTheChosenPath_data()
{
    // The popup offers the wide filter, while the shortcut and the menu item ask for MP3 alone.
    // The difference is intended and pinned here.
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("filter");
    QTest::newRow("popup File") << "popup:mnuaddfile" << AllSupported;
    QTest::newRow("Ctrl+F") << "key:Ctrl+F" << Mp3Only;
    QTest::newRow("menu Add File") << "menu:mnuaddfile2" << Mp3Only;
}

void TestPlaylistEditing::addFileAppendsTheChosenPath()
{
    QFETCH(QString, route);
    QFETCH(QString, filter);
    Playlist f({"/a/first.mp3"});
    f.form->List1->setCurrentRow(0);
    const PlatformServices::OpenedFile chosen{"/music/Song.MP3", "Song.MP3"};
    // One answer for each of the two runs below.
    f.platform.openAnswers = {chosen, chosen};
    runRoute(*f.form, route);
    QCOMPARE(f.platform.openRequests, QStringList{Title + '|' + filter});
    QCOMPARE(f.entries(), (QStringList{"/a/first.mp3", "/music/Song.MP3"}));
    // Text1 goes to the new path while the selection stays on the first entry, so after an
    // addition the two name different files.
    QCOMPARE(f.form->List1->currentRow(), 0);
    QCOMPARE(f.form->Text1->text(), QString("/music/Song.MP3"));
    // The same file again makes a second, equal entry.
    runRoute(*f.form, route);
    QCOMPARE(f.entries(), (QStringList{"/a/first.mp3", "/music/Song.MP3", "/music/Song.MP3"}));
    QCOMPARE(f.form->List1->currentRow(), 0);
    QVERIFY(f.platform.messages.isEmpty());
}

void TestPlaylistEditing::cancelledDialogChangesNothing_data()
{
    // Borrows the three routes; the filter column comes along and is not fetched.
    addFileAppendsTheChosenPath_data();
}

void TestPlaylistEditing::cancelledDialogChangesNothing()
{
    QFETCH(QString, route);
    Playlist f({"/a/first.mp3"});
    f.form->Text1->setText("/a/first.mp3");
    // No answer was queued in openAnswers, which is what makes the dialog count as cancelled. The
    // one recorded request below proves that it was asked for at all.
    runRoute(*f.form, route);
    QCOMPARE(f.platform.openRequests.size(), 1);
    QCOMPARE(f.entries(), QStringList{"/a/first.mp3"});
    QCOMPARE(f.form->Text1->text(), QString("/a/first.mp3"));
    QVERIFY(f.platform.messages.isEmpty());
}

void TestPlaylistEditing::pathWithALineBreakIsRefused_data()
{
    // A playlist file holds one path a line, so a path with a break inside would come back as two
    // entries. Either character alone has to be refused.
    QTest::addColumn<QString>("path");
    QTest::newRow("line feed") << "/music/two\nlines.mp3";
    QTest::newRow("carriage return") << "/music/two\rlines.mp3";
}

void TestPlaylistEditing::pathWithALineBreakIsRefused()
{
    QFETCH(QString, path);
    Playlist f({"/a/first.mp3"});
    // The second field is the bare file name, the part after the last slash, here with its line
    // break.
    f.platform.openAnswers = {{path, path.section('/', -1)}};
    f.form->mnuaddfile2->trigger();
    QCOMPARE(f.entries(), QStringList{"/a/first.mp3"});
    QVERIFY(f.form->Text1->text().isEmpty());
    QCOMPARE(f.platform.messages.size(), 1);
    // The expected text comes from the same function the program uses: this pins which message is
    // shown, not its wording.
    QCOMPARE(f.platform.messages[0].text, playlist::lineBreakMessage(path));
    QCOMPARE(f.platform.messages[0].style, 48);
    QCOMPARE(f.platform.messages[0].title, QString("Error"));
}

void TestPlaylistEditing::fullListRefusesBeforeTheDialog()
{
    Playlist f;
    QStringList many;
    for (int i = 0; i < playlist::kMaxEntries; ++i)
        many << QString("/a/%1.mp3").arg(i);
    // Filled directly, past the dialog, up to exactly the limit, so that the next addition is the
    // first one too many.
    playlist::appendEntries(*f.form->List1, many);
    f.form->Text1->setText("/a/7.mp3");
    // A file is ready to be chosen, so if the dialog were asked first, both the request and a
    // changed list or text would show it.
    f.platform.openAnswers = {{"/music/more.mp3", "more.mp3"}};
    f.form->mnuaddfile2->trigger();
    QVERIFY(f.platform.openRequests.isEmpty());
    QCOMPARE(f.form->List1->count(), playlist::kMaxEntries);
    // The last entry is still the old one: nothing was dropped to make room.
    QCOMPARE(f.form->List1->item(playlist::kMaxEntries - 1)->text(), many.last());
    QCOMPARE(f.form->Text1->text(), QString("/a/7.mp3"));
    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.platform.messages[0].text, playlist::fullMessage());
    QCOMPARE(f.platform.messages[0].title, QString("Error"));
}

void TestPlaylistEditing::remRemovesTheSelectedEntry_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("Rem") << "button:CmdRem";
    QTest::newRow("Ctrl+R") << "key:Ctrl+R";
    QTest::newRow("menu Remove") << "menu:mnuRemove";
}

void TestPlaylistEditing::remRemovesTheSelectedEntry()
{
    QFETCH(QString, route);
    Playlist f(Five);
    f.form->List1->setCurrentRow(2);
    // Selecting a row writes it to Text1, so the empty text after the removal is a change made by
    // Rem.
    QCOMPARE(f.form->Text1->text(), Five[2]);
    runRoute(*f.form, route);
    QCOMPARE(f.entries(), (QStringList{Five[0], Five[1], Five[3], Five[4]}));
    // Nothing may be selected afterwards. Were the neighbour to take over, a second press would
    // delete it unasked.
    QCOMPARE(f.form->List1->currentRow(), -1);
    QVERIFY(f.form->List1->selectedItems().isEmpty());
    QVERIFY(f.form->Text1->text().isEmpty());
    QVERIFY(f.platform.messages.isEmpty());
    // The second run meets four entries and no selection: it removes none of them and says so.
    runRoute(*f.form, route);
    QCOMPARE(f.form->List1->count(), 4);
    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.platform.messages[0].text, QString("No file selected"));
}

void TestPlaylistEditing::remWithNothingSelectedSaysSo_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("never selected") << "";
    QTest::newRow("the list took the focus") << "focus";
}

void TestPlaylistEditing::remWithNothingSelectedSaysSo()
{
    QFETCH(QString, before);
    Playlist f(Five);
    QListWidget* list = f.form->List1;
    if (!before.isEmpty()) {
        // The focus goes elsewhere first, since setFocus on a widget that already has it sends no
        // focus event. A Qt item view without a current item makes one current as it takes the
        // focus, without selecting it, so Rem must go by the selection and not by the current row.
        f.form->CmdStop->setFocus();
        list->setFocus(Qt::TabFocusReason);
    }
    // Set after the focus has moved, so that nothing written to the box on the way can pass for
    // the kept text.
    f.form->Text1->setText("/a/kept.mp3");
    QTest::mouseClick(f.form->CmdRem, Qt::LeftButton);
    QCOMPARE(f.entries(), Five);
    QCOMPARE(f.form->Text1->text(), QString("/a/kept.mp3"));
    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.platform.messages[0].text, QString("No file selected"));
    // The same refusal runs through the real box in realMessageBoxes, where it has to carry the
    // warning icon.
    QCOMPARE(f.platform.messages[0].style, 48);
    QCOMPARE(f.platform.messages[0].title, QString("Error"));
}

void TestPlaylistEditing::remAllEmptiesListAndText_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("Rem All on five") << "button:CmdClear" << Five;
    QTest::newRow("Ctrl+L on five") << "key:Ctrl+L" << Five;
    QTest::newRow("menu Remove All on an empty list") << "menu:mnuRemall" << QStringList{};
}

void TestPlaylistEditing::remAllEmptiesListAndText()
{
    QFETCH(QString, route);
    QFETCH(QStringList, entries);
    Playlist f(entries);
    // On the empty list this is row -1, which selects nothing. On five entries it is the last one,
    // so a selection has to go as well.
    f.form->List1->setCurrentRow(entries.size() - 1);
    // A text that matches none of the entries: Rem All has to clear it regardless of where it came
    // from.
    f.form->Text1->setText("/a/added.mp3");
    runRoute(*f.form, route);
    QCOMPARE(f.form->List1->count(), 0);
    QVERIFY(f.form->Text1->text().isEmpty());
    QVERIFY(f.platform.messages.isEmpty());
}

void TestPlaylistEditing::removingLeavesThePlayerAlone()
{
    Playlist f(Five);
    f.form->List1->setCurrentRow(0);
    QTest::mouseClick(f.form->CmdPlay, Qt::LeftButton);
    // Play has made calls of its own; they are dropped so that the check below sees just what Rem
    // and Rem All cause. The entry removed is the one being played, and even a stop would fail the
    // test.
    f.player.calls.clear();
    QTest::mouseClick(f.form->CmdRem, Qt::LeftButton);
    QTest::mouseClick(f.form->CmdClear, Qt::LeftButton);
    QVERIFY(f.player.calls.isEmpty());
}

void TestPlaylistEditing::realMessageBoxes_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("text");
    // The icon travels as an int, and the test casts the one it saw in the same way.
    QTest::addColumn<int>("icon");
    QTest::newRow("Play with nothing selected") << "button:CmdPlay" << "No file to play" << int(QMessageBox::NoIcon);
    QTest::newRow("Rem with nothing selected") << "button:CmdRem" << "No file selected" << int(QMessageBox::Warning);
}

void TestPlaylistEditing::realMessageBoxes()
{
    QFETCH(QString, route);
    QFETCH(QString, text);
    QFETCH(int, icon);
    RealDialogsWindow f;
    SeenMessageBox seen;
    answerMessageBox(seen);
    runRoute(f.form, route);
    // Checked first because the icon column can equal SeenMessageBox's default of NoIcon; the
    // class and the text show that a box was really there.
    QCOMPARE(lastModalClass(), QString("QMessageBox"));
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.title, QString("Error"));
    QCOMPARE(int(seen.icon), icon);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(f.form.isVisible());
}

void TestPlaylistEditing::realFileDialogTitleFilterAndCase_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("qtFilter");
    QTest::addColumn<QStringList>("shown");
    // Patterns are written in capitals, yet names in any mix of case must be listed. Of the eleven
    // files made below, nine are expected here; j.mp4 and notes.txt match no pattern.
    QTest::newRow("popup File") << "popup:mnuaddfile"
                                << "All Supported Files (*.MP3 *.WAV *.AU *.FLAC *.OGG *.OGA *.OPUS *.M4A)"
                                << QStringList{"a.mp3", "B.MP3", "c.Wav", "d.au", "e.ogg", "f.FLAC", "g.oga",
                                               "h.Opus", "i.m4a"};
    QTest::newRow("Add File") << "key:Ctrl+F" << "MP3 Files (*.MP3)" << QStringList{"a.mp3", "B.MP3"};
}

void TestPlaylistEditing::realFileDialogTitleFilterAndCase()
{
    QFETCH(QString, route);
    QFETCH(QString, qtFilter);
    QFETCH(QStringList, shown);
    QTemporaryDir folder;
    for (const char* name :
         {"a.mp3", "B.MP3", "c.Wav", "d.au", "e.ogg", "f.FLAC", "g.oga", "h.Opus", "i.m4a", "j.mp4", "notes.txt"}) {
        QFile file(folder.filePath(name));
        // Empty files are enough, since the dialog lists them by name.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    RealDialogsWindow f;
    // One entry is there beforehand, so a count of 1 at the end shows both that nothing was added
    // and that nothing was lost.
    playlist::appendEntries(*f.form.List1, {"/a/first.mp3"});
    SeenFileDialog seen;
    whenModalOpens([&](QWidget& modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(&modal)) {
            inspectFileDialog(*dialog, folder.path(), shown.size(), seen);
            // Without this the dialog would stay open and runRoute would not return.
            dialog->reject();
        }
    });
    runRoute(f.form, route);
    QCOMPARE(lastModalClass(), QString("RegularFileDialog"));
    QCOMPARE(seen.title, Title);
    QCOMPARE(seen.filters, QStringList{qtFilter});
    QCOMPARE(seen.nameField, QString());
    QCOMPARE(seen.shown, shown);
    QCOMPARE(f.form.List1->count(), 1);
    QVERIFY(f.form.Text1->text().isEmpty());
}

void TestPlaylistEditing::realFileDialogChoiceIsAddedAndNotCarriedOver()
{
    QTemporaryDir folder;
    QFile file(folder.filePath("B.MP3"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    RealDialogsWindow f;
    whenModalOpens([&](QWidget& modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(&modal)) {
            // The folder comes first, because the name typed next is relative to the one the
            // dialog shows.
            dialog->setDirectory(folder.path());
            // The object names are those of Qt's own widget dialog. A platform's native dialog has
            // no such children, so these look-ups depend on the Qt one being used.
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText("B.MP3");
            dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open)->click();
        }
    });
    f.form.mnuaddfile2->trigger();
    const QString path = folder.filePath("B.MP3");
    QCOMPARE(f.form.List1->count(), 1);
    QCOMPARE(f.form.List1->item(0)->text(), path);
    QCOMPARE(f.form.Text1->text(), path);

    SeenFileDialog seen;
    // A second opening of the dialog, looked at and then rejected: the name chosen before must not
    // be waiting in the field, and the list and text stay as the first choice left them.
    whenModalOpens([&](QWidget& modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(&modal)) {
            inspectFileDialog(*dialog, folder.path(), 1, seen);
            dialog->reject();
        }
    });
    f.form.mnuaddfile2->trigger();
    QCOMPARE(seen.nameField, QString());
    QCOMPARE(f.form.List1->count(), 1);
    QCOMPARE(f.form.Text1->text(), path);
}

// A pipe, a socket or a device would block or fail the player when opened; names
// that begin with a dot are ordinary ones, as on Windows. "link>target" makes a
// symbolic link in the folder, to a name in it or to an absolute path.
void TestPlaylistEditing::realFileDialogListsWhatItCanOpen_data()
{
    // A tree entry's last character gives its kind: a bar makes a pipe, an equals sign a socket, a
    // slash a folder; anything else is a regular file.
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QStringList>("shown");
    // A link is judged by what it points to: link.mp3 leads to a regular file and is listed, while
    // device.mp3 and pipelink.mp3 are left out although their names match the filter.
    QTest::newRow("regular files only")
        << QStringList{"a.mp3", "pipe.mp3|", "socket.mp3=", "sub/"}
        << QStringList{"link.mp3>a.mp3", "device.mp3>/dev/null", "pipelink.mp3>pipe.mp3"}
        << QStringList{"a.mp3", "link.mp3", "sub"};
    // .notes.txt is missing because of the MP3 filter, not because of its dot, as .intro.mp3
    // shows.
    QTest::newRow("names beginning with a dot")
        << QStringList{".intro.mp3", "a.mp3", ".notes.txt", ".cache/"} << QStringList{}
        << QStringList{".cache", ".intro.mp3", "a.mp3"};
}

void TestPlaylistEditing::realFileDialogListsWhatItCanOpen()
{
    QFETCH(QStringList, tree);
    QFETCH(QStringList, links);
    QFETCH(QStringList, shown);
    QTemporaryDir folder;
    makeTree(folder.path(), tree);
    for (const QString& link : links) {
        // "link.mp3>a.mp3" splits into the link's name before the mark and its target after it. A
        // relative target is joined to the folder, so the link does not depend on where it is read
        // from.
        const QString target = link.section(QLatin1Char('>'), 1);
        QVERIFY(QFile::link(target.startsWith(QLatin1Char('/')) ? target : folder.filePath(target),
                            folder.filePath(link.section(QLatin1Char('>'), 0, 0))));
    }
    RealDialogsWindow f;
    SeenFileDialog seen;
    whenModalOpens([&](QWidget& modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(&modal)) {
            inspectFileDialog(*dialog, folder.path(), shown.size(), seen);
            dialog->reject();
        }
    });
    runRoute(f.form, "menu:mnuaddfile2");
    QCOMPARE(seen.shown, shown);
    QCOMPARE(f.form.List1->count(), 0);
}

void TestPlaylistEditing::realFileDialogAppendsATypedMissingName_data()
{
    // The two columns differ just where quotes are typed: they mark the name and must not end up
    // in the entry.
    QTest::addColumn<QString>("typed"); // below the folder the dialog shows
    QTest::addColumn<QString>("name");  // the entry, below that folder
    QTest::newRow("missing name") << "gone.mp3" << "gone.mp3";
    QTest::newRow("name in a missing folder") << "none/gone.mp3" << "none/gone.mp3";
    // A file whose name looks like a pattern is a file; one quoted name is one name.
    QTest::newRow("existing name with a star") << "a*.mp3" << "a*.mp3";
    QTest::newRow("existing name with a question mark") << "what?.mp3" << "what?.mp3";
    QTest::newRow("existing name with a bracket") << "[1].mp3" << "[1].mp3";
    QTest::newRow("one quoted name") << "\"b.mp3\"" << "b.mp3";
    QTest::newRow("one quoted name with a star") << "\"a*.mp3\"" << "a*.mp3";
}

// The path is appended as typed; playing it fails later, as for any file that cannot be opened.
void TestPlaylistEditing::realFileDialogAppendsATypedMissingName()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QTemporaryDir folder;
    // The names with pattern characters really exist here, which is what makes them files and not
    // patterns. gone.mp3 and the folder none are not created.
    makeTree(folder.path(), {"a*.mp3", "what?.mp3", "[1].mp3", "b.mp3"});
    RealDialogsWindow f;
    QString refusal;
    whenModalOpens([&](QWidget& modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(&modal)) {
            dialog->setDirectory(folder.path());
            // An empty refusal means the dialog took the name without a message. It starts out
            // empty too, so the entry checked below is what proves the handler ran.
            refusal = openTyped(*dialog, typed);
        }
    });
    runRoute(f.form, "menu:mnuaddfile2");
    QCOMPARE(refusal, QString());
    QCOMPARE(f.form.List1->count(), 1);
    QCOMPARE(f.form.List1->item(0)->text(), folder.filePath(name));
    QCOMPARE(f.form.Text1->text(), folder.filePath(name));
}

void TestPlaylistEditing::realFileDialogRefusesATypedSpecialFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("pipe") << "pipe.mp3";
    QTest::newRow("socket") << "socket.mp3";
    QTest::newRow("link to a device") << "device.mp3";
}

void TestPlaylistEditing::realFileDialogRefusesATypedSpecialFile()
{
    QFETCH(QString, name);
    QTemporaryDir folder;
    makeTree(folder.path(), {"pipe.mp3|", "socket.mp3="});
    // A link with a regular-looking name whose target is a device: the check has to follow it.
    QVERIFY(QFile::link("/dev/null", folder.filePath("device.mp3")));
    RealDialogsWindow f;
    QString warning;
    bool stayedOpen = false;
    whenModalOpens([&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        if (!dialog)
            return;
        dialog->setDirectory(folder.path());
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
        // The refusal is a box of its own, opened while the dialog waits.
        QTimer answer;
        // The refusal box is modal, so the code that opens it waits for an answer. The timer keeps
        // firing in that inner event loop, finds the box and presses Ok; it is started before Open
        // is clicked for that reason.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                warning = box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        answer.start(20);
        dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open)->click();
        // Once the name has been looked up, away from the window.
        (void)QTest::qWaitFor([&] { return !warning.isEmpty(); });
        // Read before reject, which hides the dialog itself. A refusal must leave the user in the
        // dialog to choose again.
        stayedOpen = dialog->isVisible();
        dialog->reject();
    });
    f.form.mnuaddfile2->trigger();
    // The whole path comes first on a line of its own, then the reason and what to do.
    QCOMPARE(warning, folder.filePath(name) + "\nis not a regular file (it is a pipe, a device or a socket) "
                                               "and cannot be opened. Choose another file.");
    QVERIFY(stayedOpen);
    QCOMPARE(f.form.List1->count(), 0);
    QVERIFY(f.form.Text1->text().isEmpty());
}

void TestPlaylistEditing::realDialogsLookATypedNameUpAwayFromTheWindow_data()
{
    QTest::addColumn<QString>("command"); // the menu item, by its design name
    QTest::addColumn<QString>("name");    // typed, on the share
    QTest::addColumn<QString>("added");   // what the list then holds, the share's path for %1
    QTest::newRow("add file") << "mnuaddfile2" << "a.mp3" << "%1/hung/a.mp3";
    // Here the name typed is a playlist, so the list receives the path written inside it. /s/a.mp3
    // need not exist, as loading does not ask for the file.
    QTest::newRow("Load Playlist") << "mnuLoadList" << "a.mlt" << "/s/a.mp3";
}

// Open pressed on a name typed on a share whose stats hang: the window goes on
// answering, and the name is taken once its stat goes through.
void TestPlaylistEditing::realDialogsLookATypedNameUpAwayFromTheWindow()
{
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(QString, added);
    QTemporaryDir source;
    // The files lie one folder down, in hung, and the test types their path through the mount.
    makeTree(source.path(), {"hung/a.mp3"});
    QFile list(source.filePath("hung/a.mlt"));
    QVERIFY(list.open(QIODevice::WriteOnly) && list.write("/s/a.mp3\r\n") > 0);
    // Closed before the share is read, so that the line written is on disk and not still in the
    // buffer.
    list.close();
    StallingMount mount(source.path());
    if (!mount.failure().isEmpty())
        QSKIP(qPrintable(mount.failure()));
    // If the window's thread did wait for the held stat, nothing in the test could let it go. The
    // watchdog then releases the mount after 20 seconds, so the test fails instead of hanging.
    Watchdog watchdog(std::chrono::seconds(20), [&mount] { mount.release(); });
    RealDialogsWindow f;
    ReleaseWhenHeld probe(mount);
    whenModalOpens([&](QWidget& modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(&modal)) {
            // Typed first: Qt's dialog itself looks each text typed up, on the window's thread.
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(mount.pathOf("hung/" + name));
            // Stalled only now: the typing above must finish its own look-up first, so the one
            // held is that caused by Open.
            mount.stall();
            probe.start();
            dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open)->click();
        }
    });
    f.form.findChild<QAction*>(command)->trigger();
    // The trigger can return before the chosen file has been dealt with, so the list is looked at
    // once the window has finished reading.
    QTRY_VERIFY_WITH_TIMEOUT(!f.form.isReadingFiles(), 20000);
    QVERIFY2(!watchdog.finish(), "the window stood still while the typed name's stat was held");
    QVERIFY(probe.answeredWhileHeld());
    QCOMPARE(f.form.List1->count(), 1);
    // The playlist row has no %1, and arg then leaves the path unchanged, with a warning from Qt
    // in the log.
    QCOMPARE(f.form.List1->item(0)->text(), added.arg(mount.path()));
}

// As in the platforms' dialogs, a typed pattern lists what matches it in place
// of the dialog's filter ("MP3 Files" here), and the dialog stays open.
void TestPlaylistEditing::realFileDialogListsByATypedPattern_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("folder"); // the one then shown, below the temporary one
    QTest::addColumn<QStringList>("shown");
    // Folders stay listed whatever the pattern, so that the user can still go into them; hence sub
    // in each listing of the upper folder.
    QTest::newRow("star, without regard to case") << "*.wav" << "" << QStringList{"b.wav", "C.WAV", "sub"};
    QTest::newRow("question mark") << "?.au" << "" << QStringList{"d.au", "sub"};
    QTest::newRow("set") << "[ab].*" << "" << QStringList{"a.mp3", "b.wav", "sub"};
    QTest::newRow("several, as in a filter") << "*.au;*.txt" << "" << QStringList{"d.au", "notes.txt", "sub"};
    QTest::newRow("quoted") << "\"*.txt\"" << "" << QStringList{"notes.txt", "sub"};
    // A path before the pattern moves the dialog to that folder, and the pattern applies there:
    // f.mp3 is left out although the dialog's filter would show it.
    QTest::newRow("in a folder below") << "sub/*.wav" << "sub" << QStringList{"e.wav"};
    // No pattern was typed, so the dialog's filter stays in force: f.mp3 is listed and e.wav is
    // not.
    QTest::newRow("a folder's name opens it, listed by the filter") << "sub" << "sub" << QStringList{"f.mp3"};
}

void TestPlaylistEditing::realFileDialogListsByATypedPattern()
{
    QFETCH(QString, typed);
    QFETCH(QString, folder);
    QFETCH(QStringList, shown);
    QTemporaryDir scratch;
    makeTree(scratch.path(), {"a.mp3", "b.wav", "C.WAV", "d.au", "notes.txt", "sub/e.wav", "sub/f.mp3"});
    const QString shownFolder = folder.isEmpty() ? scratch.path() : scratch.filePath(folder);
    RealDialogsWindow f;
    QString refusal, opened;
    QStringList listed;
    bool stayedOpen = false;
    whenModalOpens([&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        if (!dialog)
            return;
        dialog->setDirectory(scratch.path());
        refusal = typeAndOpen(*dialog, typed);
        // Noted before the wait and the reject below: a pattern is not a choice, so Open must not
        // have closed the dialog.
        stayedOpen = dialog->isVisible();
        opened = dialog->directory().absolutePath();
        // The listing is filtered a turn of the event loop later, its count
        // perhaps the same as before: waited for as a whole, checked below.
        (void)QTest::qWaitFor([&] {
            // Comparing counts is not enough. For "?.au" the MP3 filter first lists a.mp3 and sub,
            // and the pattern then lists d.au and sub: two names both times. On a timeout the last
            // listing is kept and shown by the failed comparison.
            listed = namesListed(*dialog, shownFolder, shown.size());
            return listed == shown;
        });
        dialog->reject();
    });
    runRoute(f.form, "key:Ctrl+F");
    QCOMPARE(refusal, QString());
    QVERIFY(stayedOpen);
    QCOMPARE(opened, shownFolder);
    QCOMPARE(listed, shown);
    QCOMPARE(f.form.List1->count(), 0);
    QVERIFY(f.form.Text1->text().isEmpty());
}

void TestPlaylistEditing::realFileDialogRefusesAndTakesTheNextChoice_data()
{
    const QString several = QStringLiteral("Several names were typed, but only one file can be chosen at a time. "
                                           "Type or pick one name.");
    QTest::addColumn<QString>("typed");
    // The temporary folder has no name yet when the table is filled, so a mark stands in its place
    // until the test runs.
    QTest::addColumn<QString>("refusal"); // <folder>: the one the dialog shows
    QTest::newRow("two quoted names") << "\"a.mp3\" \"b.mp3\"" << several;
    // The number of names decides, not whether they exist: the same message comes as for two files
    // that are there.
    QTest::newRow("a file and a missing name") << "\"a.mp3\" \"gone.mp3\"" << several;
    QTest::newRow("a pattern in a missing folder") << "none/*.mp3"
                                                   << "<folder>/none\nis not a folder. Check the name and try again.";
}

void TestPlaylistEditing::realFileDialogRefusesAndTakesTheNextChoice()
{
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QTemporaryDir folder;
    makeTree(folder.path(), {"a.mp3", "b.mp3"});
    RealDialogsWindow f;
    QString refused, second;
    bool stayedOpen = false;
    whenModalOpens([&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        if (!dialog)
            return;
        dialog->setDirectory(folder.path());
        refused = typeAndOpen(*dialog, typed);
        stayedOpen = dialog->isVisible();
        // Typed into the same dialog, which shows that the refusal left it fully usable and that
        // nothing of the refused text is carried into the choice.
        second = openTyped(*dialog, "b.mp3");
    });
    runRoute(f.form, "menu:mnuaddfile2");
    QCOMPARE(refused, refusal.replace("<folder>", folder.path()));
    QVERIFY(stayedOpen);
    QCOMPARE(second, QString());
    // Exactly one entry: neither a.mp3 from the refused text nor anything else was added.
    QCOMPARE(playlist::entriesOf(*f.form.List1), QStringList{folder.filePath("b.mp3")});
    QCOMPARE(f.form.Text1->text(), folder.filePath("b.mp3"));
}

void TestPlaylistEditing::addFolderShowsForm3Modally_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("popup Directory") << "popup:mnuAdddir";
    QTest::newRow("Ctrl+D") << "key:Ctrl+D";
    QTest::newRow("menu Add Dir") << "menu:mnuAdddir2";
}

void TestPlaylistEditing::addFolderShowsForm3Modally()
{
    QFETCH(QString, route);
    RealDialogsWindow f;
    bool modal = false;
    whenModalOpens([&](QWidget& dialog) {
        // Both facts are taken while the dialog is open. The flag starts as false, so a dialog
        // that never came would fail the test as well. Without a parent window, it is the
        // application-wide modality that blocks the player's window.
        modal = dialog.windowModality() == Qt::ApplicationModal && !dialog.parentWidget();
        dialog.close();
    });
    runRoute(f.form, route);
    QCOMPARE(lastModalClass(), QString("Form3"));
    QVERIFY(modal);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(f.form.isVisible());
}

// The box that tells of a current folder that cannot be read stands over the
// dialog, once it shows; Ok then tells it again and adds nothing.
void TestPlaylistEditing::addFolderTellsOfARemovedCurrentFolderOverTheDialog()
{
    // Made before the window, so that the current folder is already gone when Form3 opens on it.
    RemovedCurrentFolder removed;
    QVERIFY2(removed.failure().isEmpty(), qPrintable(removed.failure()));
    RealDialogsWindow f;
    QString shown;
    QStringList told;
    whenModalOpens([&](QWidget& modal) {
        auto* dialog = qobject_cast<Form3*>(&modal);
        if (!dialog)
            return;
        // The folder list still names the removed folder; the message does not move it elsewhere.
        shown = dialog->Dir1->path();
        QTimer answer;
        // Answers both boxes: each is modal and holds up the code that opened it, so Ok has to be
        // pressed from a timer that runs in the box's own event loop. Each text is appended, which
        // keeps their order.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                told << box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        answer.start(10);
        // Ok must wait for the first box. Pressed earlier, it could be handled before the folder's
        // failure had been told, and the two messages could not be told apart.
        if (!QTest::qWaitFor([&] { return !told.isEmpty(); }))
            qWarning("no box told of the folder");
        // The second box opens within this click, and the timer, still running, closes it.
        dialog->CmdOk->click();
    });
    runRoute(f.form, "key:Ctrl+D");
    const QString why = QStringLiteral("Could not read the folder %1: No such file or directory. ").arg(removed.path());
    QCOMPARE(lastModalClass(), QString("Form3"));
    QCOMPARE(shown, removed.path());
    // The reason is the same both times, and the ending tells the occasion: advice when the dialog
    // shows the folder, the outcome after Ok.
    QCOMPARE(told, (QStringList{why + "Choose another drive or folder.", why + "Nothing was added to the playlist."}));
    QCOMPARE(f.form.List1->count(), 0);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(f.form.isVisible());
}

// Widgets and real dialogs need a QApplication and its event loop, which this main sets up.
QTEST_MAIN(TestPlaylistEditing)
#include "test_playlist_editing.moc"
