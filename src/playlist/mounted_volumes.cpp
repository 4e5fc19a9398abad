#include "playlist/mounted_volumes.h"

#include <QFileInfo>
#include <QStorageInfo>

QStringList mountedVolumeRoots()
{
    // Qt already leaves out the pseudo file systems (proc, sysfs, cgroup, ...).
    // The root is always there, also where the mount table does not show it (a chroot).
    QStringList roots{QStringLiteral("/")};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            roots.append(volume.rootPath());
    roots.sort();
    roots.removeDuplicates();
    return roots;
}

QString volumeRootOf(const QString& path)
{
    // A folder removed meanwhile still lies on the volume of its nearest existing folder above.
    QString existing = path;
    while (!existing.isEmpty() && !QFileInfo::exists(existing) && existing != QLatin1String("/"))
        existing = QFileInfo(existing).path();
    const QString root = QStorageInfo(existing).rootPath();
    return root.isEmpty() ? QStringLiteral("/") : root;
}

bool volumeIsReady(const QString& root)
{
    if (root == QLatin1String("/"))
        return true;
    const QStorageInfo volume(root);
    return volume.isValid() && volume.isReady() && volume.rootPath() == root;
}
