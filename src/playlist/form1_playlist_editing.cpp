// Form1: adding files, the add-folder dialog, removing one entry or all.
#include "player/form1.h"

#include "platform/files/supported_types.h"
#include "platform/platform_services.h"
#include "platform/forms/twips.h"
#include "playlist/form3.h"
#include "playlist/playlist_entries.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

namespace {
// The add menu opens this far right of and below the press on CmdAdd, in twips.
constexpr float kAddMenuOffsetX = 4000.0f;
constexpr float kAddMenuOffsetY = 2000.0f;
}

void Form1::CmdAdd_MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers, float X, float Y)
{
    if (Button != Qt::LeftButton)
        return;
    const float left = X + kAddMenuOffsetX;
    const float top = Y + kAddMenuOffsetY;
    addmenu->popup(surface->mapToGlobal(QPoint(twipsToPixelsX(left), twipsToPixelsY(top))));
}

void Form1::mnuaddfile_Click(int)
{
    addFile(QStringLiteral("All Supported Files|") + supportedPatterns());
}

void Form1::mnuAdddir_Click(int)
{
    showAddFolderDialog();
}

void Form1::mnuaddfile2_Click()
{
    addFile(QStringLiteral("MP3 Files|*.MP3"));
}

void Form1::mnuAdddir2_Click()
{
    showAddFolderDialog();
}

// A full list is told before the dialog, so no choice is made in vain.
void Form1::addFile(const QString& filter)
{
    if (playlist::roomLeft(*List1) == 0) {
        platform().messageBox(playlist::fullMessage(), kExclamation, kErrorTitle);
        return;
    }
    const PlatformServices::OpenedFile chosen =
        platform().showOpen(QStringLiteral("Load your MP3."), filter, PlatformServices::OpenDialog::AddFile);
    if (chosen.fileTitle.isEmpty())
        return;
    if (playlist::holdsLineBreak(chosen.fileName)) {
        platform().messageBox(playlist::lineBreakMessage(chosen.fileName), kExclamation, kErrorTitle);
        return;
    }
    playlist::appendEntries(*List1, {chosen.fileName});
    Text1->setText(chosen.fileName);
}

void Form1::showAddFolderDialog()
{
    Form3 dialog(*this);
    platform().showModal(dialog);
}

void Form1::CmdRem_Click()
{
    const int selected = selectionIndex();
    if (selected == -1) {
        platform().messageBox(QStringLiteral("No file selected"), kExclamation, kErrorTitle);
        return;
    }
    // Cleared first: a list in single selection would move its selection to a neighbour.
    List1->setCurrentRow(-1);
    delete List1->takeItem(selected);
    Text1->clear();
}

void Form1::CmdClear_Click()
{
    List1->clear();
    Text1->clear();
}
