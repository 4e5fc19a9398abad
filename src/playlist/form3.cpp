#include "playlist/form3.h"

#include "platform/answer_in_time.h"
#include "platform/files/folder_path.h"
#include "platform/forms/form_colours_and_fonts.h"
#include "platform/platform_services.h"
#include "platform/forms/twips.h"
#include "player/form1.h"
#include "playlist/file_list.h"
#include "playlist/folder_list.h"
#include "playlist/folder_reading.h"
#include "playlist/mounted_volumes.h"
#include "playlist/playlist_entries.h"

#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <utility>

namespace {
QPushButton* button(QWidget* parent, const char* name, const QString& caption, double left)
{
    auto* widget = design::placed<QPushButton>(parent, name, left, 3960, 855, 315, caption);
    // Neither button is the window's default button.
    widget->setAutoDefault(false);
    widget->setDefault(false);
    design::keepSystemColours(*widget);
    return widget;
}

QString unreadableFolderMessage(const QString& folder, const QString& reason)
{
    return QStringLiteral("Could not read the folder %1: %2. Nothing was added to the playlist.")
        .arg(folder, reason);
}

QString unreadableStartingFolderMessage(const QString& folder, const QString& reason)
{
    return QStringLiteral("Could not read the folder %1: %2. Choose another drive or folder.")
        .arg(folder, reason);
}

QString unopenableFolderMessage(const QString& folder, const QString& reason, const QString& open)
{
    return QStringLiteral("Could not open the folder %1: %2. The folder %3 stays open.")
        .arg(folder, reason, open);
}
}

Form3::Form3(Form1& main)
    : DialogWithoutCancel(nullptr), main_(main)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Form3"));
    // The caption says nothing of what the dialog is for.
    setAccessibleName(QStringLiteral("Add folder"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // Form1 creates this dialog as a local variable, so Qt must not delete it on closing as well.
    setAttribute(Qt::WA_DeleteOnClose, false);
    design::setColours(*this, design::kDarkGrey, design::kGreen);
    setFont(design::windowFont());
    resize(twipsToPixelsX(1836), twipsToPixelsY(4320));
    createControls();
    openStartingFolder();
    routeEvents();
}

void Form3::createControls()
{
    Drive1 = design::placed<FormsDropDown>(this, "Drive1", 0, 0, 1815, 315);
    design::setDropDownColours(*Drive1, design::kDarkGrey, design::kGreen);
    Drive1->setAccessibleName(QStringLiteral("Drive"));
    Dir1 = design::placed<FolderList>(this, "Dir1", 0, 300, 1875, 3690);
    design::setColours(*Dir1, design::kDarkGrey, design::kGreen);
    design::keepSystemColours(*Dir1->horizontalScrollBar());
    design::keepSystemColours(*Dir1->verticalScrollBar());
    Dir1->setAccessibleName(QStringLiteral("Folder"));
    CmdOk = button(this, "CmdOk", QStringLiteral("Ok"), 60);
    CmdCancel = button(this, "CmdCancel", QStringLiteral("Cancel"), 900);
    // Never shown: it only collects the names for CmdOk_Click. The pattern ignores case, so
    // SONG.MP3 is found too.
    File1 = design::placed<FileList>(this, "File1", 180, 2340, 1455, 1032, QStringLiteral("*.mp3"));
    File1->setVisible(false);
    setTabOrder(Drive1, Dir1);
    setTabOrder(Dir1, CmdOk);
    setTabOrder(CmdOk, CmdCancel);
    setTabOrder(CmdCancel, File1);
}

// Each opening starts in the folder the last one was left in, while it can
// be read and answers in time (the share it lies on may hang). Else, as the
// first time, from the process's current folder and its volume: one that
// cannot be read (removed, or refused) is still the folder shown, and told;
// only when where it is cannot be known at all, its volume's root.
void Form3::openStartingFolder()
{
    const QString kept = main_.platform().dialogFolders().addFolder;
    if (!kept.isEmpty() && Dir1->setPathInTime(kept, kWindowLookUpBound) == QString()) {
        listDrives(volumeRootOf(Dir1->path()));
        rememberCurrentFolder(Dir1->path());
        return;
    }
    const QString current = processCurrentFolder();
    const QString root = volumeRootOf(current);
    listDrives(root);
    const QString failure = Dir1->setPathEvenIfUnreadable(current.isEmpty() ? root : current);
    if (!failure.isEmpty())
        startingFailure_ = unreadableStartingFolderMessage(Dir1->path(), failure);
    rememberCurrentFolder(Dir1->path());
}

// However it closes, the next opening starts where this one was left.
void Form3::done(int result)
{
    main_.platform().dialogFolders().addFolder = Dir1->path();
    DialogWithoutCancel::done(result);
}

void Form3::listDrives(const QString& currentRoot)
{
    for (const QString& root : mountedVolumeRoots())
        Drive1->addItem(root, root);
    if (Drive1->findData(currentRoot) < 0)
        Drive1->addItem(currentRoot, currentRoot);
    Drive1->setCurrentIndex(Drive1->findData(currentRoot));
}

// Told once the dialog shows, so that the box stands over it rather than before it.
void Form3::showEvent(QShowEvent* event)
{
    DialogWithoutCancel::showEvent(event);
    const QString failure = std::exchange(startingFailure_, QString());
    if (!failure.isEmpty())
        QTimer::singleShot(0, this, [this, failure] { showError(failure, kExclamation); });
}

// Each volume keeps the folder last opened on it as its current folder for
// the rest of this opening; a volume not visited yet starts at its root.
void Form3::rememberCurrentFolder(const QString& folder)
{
    // The key comes from the folder and not from Drive1, so a double click that leads onto another
    // volume is stored under that volume. A later folder on the same volume replaces the earlier
    // one.
    currentFolders_.insert(volumeRootOf(folder), folder);
}

void Form3::routeEvents()
{
    connect(Drive1, &QComboBox::currentIndexChanged, this, main_.guardedSlot(this, &Form3::Drive1_Change));
    connect(CmdOk, &QPushButton::clicked, this, main_.guardedSlot(this, &Form3::CmdOk_Click));
    connect(CmdCancel, &QPushButton::clicked, this, main_.guardedSlot(this, &Form3::CmdCancel_Click));
    connect(Dir1, &FolderList::folderOpened, this, &Form3::rememberCurrentFolder);
    // Only a double click in Dir1 emits openFailed. Direct calls to setPath report by return
    // value, which is why Drive1_Change can fail without a message.
    connect(Dir1, &FolderList::openFailed, this, [this](const QString& folder, const QString& reason) {
        showError(unopenableFolderMessage(folder, reason, Dir1->path()), kExclamation);
    });
}

// A volume that is not ready leaves the folder list where it was, silently;
// a current folder gone meanwhile, or not answering, gives way to the
// volume's root.
void Form3::Drive1_Change()
{
    const QString root = Drive1->currentData().toString();
    if (!volumeIsReady(root))
        return;
    if (Dir1->setPathInTime(currentFolders_.value(root, root), kAskedListingBound) != QString())
        Dir1->setPathInTime(root, kAskedListingBound);
}

void Form3::CmdOk_Click()
{
    // The folder is read afresh here, so files that came or went since it was opened in Dir1 are
    // taken into account.
    const QString failure = File1->setPath(Dir1->path());
    if (!failure.isEmpty())
        showError(unreadableFolderMessage(Dir1->path(), failure), kExclamation);
    else if (File1->count() == 0)
        showError(QStringLiteral("No files were found in specific folder"), kOkOnly);
    else
        appendFolderFiles();
    // The dialog closes after an error message too, so another try means opening it again.
    accept();
}

void Form3::CmdCancel_Click()
{
    reject();
}

// Sorts the paths into two lists, so the refused ones share a single message and the others are
// still added. The whole path is checked: a line break in the folder's own name refuses every file
// in it.
void Form3::appendFolderFiles()
{
    QStringList entries;
    QStringList refused;
    for (int row = 0; row < File1->count(); ++row) {
        const QString entry = pathInFolder(Dir1->path(), File1->item(row)->text());
        (playlist::holdsLineBreak(entry) ? refused : entries).append(entry);
    }
    if (!refused.isEmpty())
        showError(playlist::lineBreaksMessage(refused), kExclamation);
    // If 5 of 8 entries are appended, 5 < 8 brings the message. With every file refused the test
    // is 0 < 0, and only the message about line breaks appears.
    if (playlist::appendEntries(*main_.List1, entries) < entries.size())
        showError(playlist::fullMessage(), kExclamation);
}

void Form3::showError(const QString& text, int style)
{
    main_.platform().messageBox(text, style, kErrorTitle);
}
