/*
 * Enters a new folder inside a temporary one, then deletes it while it is still current; a failed
 * step leaves its message and skips the rest.
 */
#include "support/removed_current_folder.h"

#include <QDir>
#include <QFileInfo>

RemovedCurrentFolder::RemovedCurrentFolder()
    : previous_(QDir::currentPath())
{
    // As the system tells it, links resolved.
    path_ = QFileInfo(scratch_.path()).canonicalFilePath() + QStringLiteral("/removed");
    if (!QDir().mkdir(path_) || !QDir::setCurrent(path_))
        failure_ = QStringLiteral("cannot make %1 the current folder").arg(path_);
    else if (!QDir().rmdir(path_))
        failure_ = QStringLiteral("cannot remove the current folder %1").arg(path_);
}

RemovedCurrentFolder::~RemovedCurrentFolder()
{
    // Runs before scratch_ is destroyed and its folder deleted.
    QDir::setCurrent(previous_);
}
