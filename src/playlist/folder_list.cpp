/*
 * Shows the open folder between its ancestors and its subfolders, and opens another on a double
 * click. The path is made absolute and listed first, and only then does showFolder rebuild the
 * rows, so a failed open leaves both rows and path_ alone unless the caller chose to show the
 * folder anyway. Each row carries its full path, which openItem reads back.
 */
#include "playlist/folder_list.h"

#include "platform/answer_in_time.h"
#include "platform/files/folder_path.h"
#include "playlist/folder_reading.h"

#include <QDir>

namespace {
constexpr int kPathRole = Qt::UserRole;
const QString kIndent = QStringLiteral("  ");

QString absoluteFolder(const QString& folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

struct FolderListing {
    QString failure; // empty when the folder can be read
    QStringList folders;
};

FolderListing listingOf(const QString& folder)
{
    FolderListing listing{folderReadFailure(folder), {}};
    if (listing.failure.isEmpty())
        listing.folders = folderEntryNames(folder, FolderEntryKind::Folder);
    return listing;
}
}

FolderList::FolderList(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this, &FolderList::openItem);
}

QString FolderList::setPath(const QString& folder)
{
    const QString opened = absoluteFolder(folder);
    const FolderListing listing = listingOf(opened);
    if (listing.failure.isEmpty())
        showFolder(opened, listing.folders);
    return listing.failure;
}

QString FolderList::setPathEvenIfUnreadable(const QString& folder)
{
    const QString opened = absoluteFolder(folder);
    const FolderListing listing = listingOf(opened);
    // A failed listing holds no folders, so the rows end at the opened folder itself.
    showFolder(opened, listing.folders);
    return listing.failure;
}

std::optional<QString> FolderList::setPathInTime(const QString& folder, std::chrono::milliseconds bound)
{
    const QString opened = absoluteFolder(folder);
    const std::optional<FolderListing> listing = answerInTime(bound, [opened] { return listingOf(opened); });
    if (!listing)
        return std::nullopt;
    if (listing->failure.isEmpty())
        showFolder(opened, listing->folders);
    return listing->failure;
}

void FolderList::showFolder(const QString& folder, const QStringList& folders)
{
    path_ = folder;
    clear();
    // "/srv/music" gives "/", "srv" and "music" at depths 0, 1 and 2, with subfolders at 3; the
    // root has no parts, so its subfolders stand at 1.
    const QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString above = QStringLiteral("/");
    addFolderItem(above, above, 0);
    for (int depth = 0; depth < parts.size(); ++depth) {
        above = pathInFolder(above, parts[depth]);
        addFolderItem(parts[depth], above, depth + 1);
    }
    // The open folder is the last row only until its subfolders are added, so it is selected
    // before them.
    setCurrentRow(count() - 1);
    for (const QString& name : folders)
        addFolderItem(name, pathInFolder(folder, name), parts.size() + 1);
    emit folderOpened(folder);
}

void FolderList::openItem(QListWidgetItem* item)
{
    // Taken out before opening, because showFolder clears the list and deletes this item.
    const QString folder = item->data(kPathRole).toString();
    const QString failure = setPathInTime(folder, kAskedListingBound).value_or(notAnsweredReason());
    if (!failure.isEmpty())
        emit openFailed(folder, failure);
}

void FolderList::addFolderItem(const QString& name, const QString& fullPath, int depth)
{
    auto* item = new QListWidgetItem(kIndent.repeated(depth) + name, this);
    item->setData(kPathRole, fullPath);
}
