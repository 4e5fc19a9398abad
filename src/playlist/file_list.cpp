/*
 * Fills a list widget with the files of one folder that match a fixed pattern.
 */
#include "playlist/file_list.h"

#include "playlist/folder_reading.h"

FileList::FileList(const QString& pattern, QWidget* parent)
    : QListWidget(parent), pattern_(pattern)
{
}

QString FileList::setPath(const QString& folder)
{
    // Cleared before the folder is checked, so a failure leaves no names of an earlier folder.
    clear();
    const QString failure = folderReadFailure(folder);
    if (!failure.isEmpty())
        return failure;
    QStringList names = folderEntryNames(folder, FolderEntryKind::RegularFile);
    names.removeIf([this](const QString& name) { return !matchesWildcard(name, pattern_); });
    setUpdatesEnabled(false);
    addItems(names);
    setUpdatesEnabled(true);
    return {};
}
