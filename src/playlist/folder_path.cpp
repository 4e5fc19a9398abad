/*
 * Joins a name to a folder: "/" and "music" give "/music".
 */
#include "playlist/folder_path.h"

QString pathInFolder(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}
