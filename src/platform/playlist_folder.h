#pragma once

#include <QString>

// Where Save List writes: the program's own folder, or, when the user cannot
// write it (an installed program), the user's data folder for the program, as
// Windows redirects writes into a protected program folder to a per-user store.
QString playlistFolderFor(const QString& programFolder, const QString& userDataFolder);
