#pragma once

#include "support/audio_fixtures.h"

#include <QList>
#include <QString>

// Files of the formats beside MP3 damaged as files in the wild are: each
// written by its encoder from `wav`, then broken, under its own name in the
// fixtures' folder.
struct DamagedFile {
    const char* what;
    QString path;
};
QList<DamagedFile> damagedFiles(AudioFixtures& files, const QString& wav);
