#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

// How long the add-folder dialog waits for a listing the user asked for: a
// share that hangs holds the window no longer, and is told as unreadable.
inline constexpr std::chrono::milliseconds kAskedListingBound{2000};
// Why a folder that did not answer within that bound cannot be read.
QString notAnsweredReason();

// The process's current folder; once it has been removed, where it was.
QString processCurrentFolder();
// Why the folder cannot be listed ("No such file or directory"), or empty when it can.
// Asks the system itself, since permission bits alone say nothing for root.
QString folderReadFailure(const QString& folder);

enum class FolderEntryKind { RegularFile, Folder };
// The names of the entries of `folder` of one kind, hidden ones left out, sorted
// by name without regard to case. Names are read byte for byte (locale_bytes.h),
// so a name that is not UTF-8 is kept; a symbolic link counts as what it points
// to, so special files (pipes, devices, sockets) and broken links are never listed.
QStringList folderEntryNames(const QString& folder, FolderEntryKind kind);
// Whether `name` matches a shell wildcard pattern such as "*.mp3" (fnmatch), without regard to case.
bool matchesWildcard(QStringView name, QStringView pattern);
