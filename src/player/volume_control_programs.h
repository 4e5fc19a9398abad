#pragma once

#include <QList>
#include <QStringList>

// A program to start, with its arguments.
struct ProgramCall {
    QString program;
    QStringList arguments;
};

// The volume control programs to try, in order: the two Windows paths, the
// running desktop's own sound settings, then every desktop mixer found on the PATH.
QList<ProgramCall> volumeControlPrograms();
// The desktop mixers looked for, by name.
QStringList desktopMixerNames();
