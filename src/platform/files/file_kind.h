#pragma once

#include <QByteArray>

// What a name leads to, links followed.
enum class FileKind {
    NulInName, // the system would end the name at the NUL and reach another file
    Unknown,   // it cannot be looked up: missing, not permitted, a loop of links
    Regular,
    Folder,
    Special,   // a FIFO, device or socket: opening one can block for good, or act on a device
};

// Looks `localPath` (locale bytes) up without opening it.
FileKind fileKindOf(const QByteArray& localPath);
