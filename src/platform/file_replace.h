#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` to a temporary file in the folder of `path` and renames it over
// `path`, so a failure at any step leaves an old file of that name as it was.
// Returns the system's reason for a failure ("No space left on device"), or empty.
QString replaceFile(const QString& path, const QByteArray& bytes);
