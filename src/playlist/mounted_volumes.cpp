#include "playlist/mounted_volumes.h"

#include <QStorageInfo>

QStringList mountedVolumeRoots()
{
    // Qt already leaves out the pseudo file systems (proc, sysfs, cgroup, ...).
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            roots.append(volume.rootPath());
    roots.sort();
    roots.removeDuplicates();
    return roots;
}

QString volumeRootOf(const QString& path)
{
    return QStorageInfo(path).rootPath();
}

bool volumeIsReady(const QString& root)
{
    const QStorageInfo volume(root);
    return volume.isValid() && volume.isReady() && volume.rootPath() == root;
}
