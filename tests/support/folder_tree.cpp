/*
 * Builds a folder for a test from relative paths, the last character of each choosing what is
 * made. A pipe, socket or file that cannot be made ends the program.
 */
#include "support/folder_tree.h"

#include "support/file_bytes.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// A bound Unix socket leaves its file behind when closed.
bool makeSocketFile(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for a closing zero, which the zeroed structure supplies: on Linux
    // sun_path holds 108 bytes, so 107 is the longest path accepted.
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), path.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = socket >= 0 && ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (socket >= 0)
        ::close(socket);
    return bound;
}
}

void makeTree(const QString& root, const QStringList& paths)
{
    for (const QString& path : paths) {
        QString full = root + QLatin1Char('/') + path;
        if (path.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(full);
            continue;
        }
        // For "a/b|" this makes "a". The marker is still on the name, but only the parent counts
        // here.
        QDir().mkpath(QFileInfo(full).path());
        if (path.endsWith(QLatin1Char('|'))) {
            full.chop(1);
            if (::mkfifo(QFile::encodeName(full).constData(), 0644) != 0)
                qFatal("cannot make pipe %s", qPrintable(full));
        } else if (path.endsWith(QLatin1Char('='))) {
            full.chop(1);
            if (!makeSocketFile(QFile::encodeName(full)))
                qFatal("cannot make socket %s", qPrintable(full));
        } else {
            writeBytes(full, {});
        }
    }
}
