#pragma once

#include <QString>

// The folder, one separator, the name; a folder that already ends in a
// separator (a root, a path read from the registry) gets none added.
QString pathInFolder(const QString& folder, const QString& name);
