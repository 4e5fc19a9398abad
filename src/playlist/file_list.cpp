#include "playlist/file_list.h"

#include "playlist/folder_reading.h"

#include <QDir>

FileList::FileList(const QString& pattern, QWidget* parent)
    : QListWidget(parent), pattern_(pattern)
{
}

QString FileList::setPath(const QString& folder)
{
    clear();
    const QString failure = folderReadFailure(folder);
    if (!failure.isEmpty())
        return failure;
    // Name filters ignore case unless QDir::CaseSensitive is given.
    const QStringList names =
        QDir(folder).entryList({pattern_}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    setUpdatesEnabled(false);
    addItems(names);
    setUpdatesEnabled(true);
    return {};
}
