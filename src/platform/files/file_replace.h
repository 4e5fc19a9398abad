#pragma once

#include <QByteArray>
#include <QString>

// Where the new content is written until it is complete.
enum class TemporaryFile {
    UnnamedWhereSupported, // no name until complete (O_TMPFILE), else a hidden named one
    Named,                 // a hidden named one beside the target
};

// Writes `bytes` to a temporary file in the folder of `path` and renames it over
// `path`, so a failure at any step leaves an old file of that name as it was.
// Returns the system's reason for a failure ("No space left on device"), or empty.
//
// A symbolic link at `path` stays: the file it leads to is replaced, in its own
// folder. A file the user may not write is not replaced (the reason says it is
// read-only). Hidden temporary files that an earlier save left behind when it was
// killed are removed from that folder.
//
// Not QSaveFile: with it test_file_replace's killDuringSave("file system without
// unnamed files") fails, as it cannot be told to use a named temporary and, where
// O_TMPFILE is missing, a killed save leaves its visible "<name>.XXXXXX" for good.
QString replaceFile(const QString& path, const QByteArray& bytes,
                    TemporaryFile temporary = TemporaryFile::UnnamedWhereSupported);
