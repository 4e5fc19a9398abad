/*
 * Joins a folder and a name; an empty folder gives "/name", a path at the root.
 */
#include "platform/files/folder_path.h"

#include <QDir>

QString pathInFolder(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator()))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}
