#pragma once

#include "platform/files/file_kind.h"

#include <QString>

#include <optional>

// What a file's name alone says, without the disk: whether its type is one
// the player plays where the name names one type, as the desktop then goes by
// the name; none where only the content can tell.
std::optional<bool> supportedByName(const QString& absoluteName);

// Whether a file is of a type the player plays as the desktop sees it
// (QMimeDatabase, as GIO decides): by its name, and where the name names no
// type or more than one, by its first bytes. So a FLAC without a suffix is
// one, and a text file named .flac is too, as a file manager offers it to us.
// Reads the file when its name leaves it open: never on the window's thread
// or the bus's turn.
bool isOfSupportedType(const QString& absoluteName);

// Whether a name handed in to be opened (OpenUri) is one the player takes: a
// folder, a playlist file or a file of a supported type. A name that leads to
// no regular file is judged by its name alone, so that the window tells why
// such a file cannot be added.
bool opensFromOutside(const QString& absoluteName, FileKind kind);
