#pragma once

#include <QString>

// The folder each of the player's dialogs was last left in, where it opens
// next; empty until it has been used.
struct DialogFolders {
    QString addFile;
    QString loadPlaylist;
    QString addFolder;

    bool operator==(const DialogFolders& other) const
    {
        return addFile == other.addFile && loadPlaylist == other.loadPlaylist && addFolder == other.addFolder;
    }
};
