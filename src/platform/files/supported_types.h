#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The kinds of audio file the player plays, in one list: what the desktop
// entry, the AppStream metadata and MPRIS declare, what "All Supported Files"
// offers, what a folder given from outside adds and what OpenUri takes.
struct SupportedType {
    QString name;          // as users know it: "MP3", "FLAC"
    QStringList mimeTypes; // as shared-mime-info names them, each with its aliases
    QStringList suffixes;  // lower case, without the dot: what a folder adds, what the dialog lists
};

const QList<SupportedType>& supportedTypes();

// The player's own playlist files, known by their suffix.
extern const QString kPlaylistMimeType;
bool isPlaylistName(QStringView name);

// Every type's names, aliases included, then the playlist type: as the desktop
// entry lists them.
QStringList declaredMimeTypes();
// "*.MP3;*.WAV;..." for a dialog's filter in the design's form.
QString supportedPatterns();
// "MP3", "WAV", ...
QStringList supportedTypeNames();
// "MP3, WAV or AU" for `last` "or".
QString listedInWords(QStringList names, const QString& last);
// Whether a name carries one of the suffixes: a folder's files are taken by name.
bool hasSupportedSuffix(QStringView name);
