#pragma once

#include <QString>

// Where Save List writes: the user's data folder for the program when the
// program is installed (its binary in PREFIX/bin beside its desktop entry in
// PREFIX/share/applications), as Windows redirects writes into a protected
// program folder to a per-user store; else the program's own folder, unless
// the user cannot write it. Installed is decided by the layout, not by a
// permission test: root passes every one and would write into /usr/bin.
QString playlistFolderFor(const QString& programFolder, const QString& userDataFolder);

// Whether programFolder is PREFIX/bin of a prefix that holds the desktop entry
// named desktopFileName (its base name, as QGuiApplication keeps it).
bool isInstalledProgram(const QString& programFolder, const QString& desktopFileName);
