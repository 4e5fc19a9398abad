#pragma once

#include <QString>
#include <QStringList>

// The drives of the design: on Linux, the mounted volumes of real file systems.
QStringList mountedVolumeRoots();
// The mount point of the volume that holds `path`.
QString volumeRootOf(const QString& path);
// False when `root` is no longer a ready mount point (unmounted, removed, gone).
bool volumeIsReady(const QString& root);
