#pragma once

#include <QString>

// Why the folder cannot be listed ("No such file or directory"), or empty when it can.
// Asks the system itself, since permission bits alone say nothing for root.
QString folderReadFailure(const QString& folder);
