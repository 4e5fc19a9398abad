/*
 * Builds the real player on the given sink, then fills the window's list.
 */
#include "support/real_player_window.h"

#include "playlist/playlist_entries.h"

RealPlayerWindow::RealPlayerWindow(const QString& sinkDescription, const QStringList& entries)
    : player(sinkDescription)
{
    playlist::appendEntries(*form.List1, entries);
}
