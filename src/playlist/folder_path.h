#pragma once

#include <QString>

// The folder, one separator, the name; a root that already ends in "/" gets none added.
QString pathInFolder(const QString& folder, const QString& name);
