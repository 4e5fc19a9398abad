/*
 * Fills a list widget with one folder's matching file names, gathered by a time-limited task that
 * hands back either the names or a reason.
 */
#include "playlist/file_list.h"

#include "platform/answer_in_time.h"
#include "playlist/folder_reading.h"

#include <optional>

namespace {
struct FileListing {
    QString failure; // empty when the folder can be read
    QStringList names;
};

FileListing matchingFilesOf(const QString& folder, const QString& pattern)
{
    FileListing listing{folderReadFailure(folder), {}};
    if (!listing.failure.isEmpty())
        return listing;
    listing.names = folderEntryNames(folder, FolderEntryKind::RegularFile);
    listing.names.removeIf([&pattern](const QString& name) { return !matchesWildcard(name, pattern); });
    return listing;
}
}

FileList::FileList(const QString& pattern, QWidget* parent)
    : QListWidget(parent), pattern_(pattern)
{
}

QString FileList::setPath(const QString& folder)
{
    // Emptied before the wait, so both failure returns leave no names from the earlier folder.
    clear();
    // The task gets its own copies of the folder and pattern_, so it does not touch the widget.
    const std::optional<FileListing> listing =
        answerInTime(kAskedListingBound, [folder, pattern = pattern_] { return matchingFilesOf(folder, pattern); });
    if (!listing)
        return notAnsweredReason();
    if (!listing->failure.isEmpty())
        return listing->failure;
    setUpdatesEnabled(false);
    addItems(listing->names);
    setUpdatesEnabled(true);
    return {};
}
