#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reading a whole playlist file; it is opened and closed within the call.
namespace playlist {
// The file's bytes up to the end of the line of its `entryLimit`-th entry (all
// of it if it has fewer), or nothing when it cannot be opened or read.
std::optional<QByteArray> readPlaylistBytes(const QString& path, int entryLimit);
}
