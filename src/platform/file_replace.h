#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` to a temporary file in the folder of `path` and renames it over
// `path`, so a failure at any step leaves an old file of that name as it was.
// Returns the system's reason for a failure ("No space left on device"), or empty.
//
// Not QSaveFile: in Qt 6.4 a write cut short by a full disk or a file size
// limit is no error to it, and commit() then puts the truncated file in place
// of the old one, with no reason to show; it also cuts a name at a NUL and
// writes to that shorter name.
QString replaceFile(const QString& path, const QByteArray& bytes);
