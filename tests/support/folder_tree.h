#pragma once

#include <QString>
#include <QStringList>

// Creates empty files (and the folders they need) below `root`; a path ending
// in "/" makes a folder, a path ending in "|" a named pipe, one ending in "=" a socket.
void makeTree(const QString& root, const QStringList& paths);
