#pragma once

#include <QStringList>

// The volume control programs to try, in order: the two Windows paths, then
// every desktop mixer found on the PATH.
QStringList volumeControlPrograms();
// The desktop mixers looked for, by name.
QStringList desktopMixerNames();
