/*
 * Fills the list once the window is up, then drops the player calls logged until then, so a test
 * sees only what follows.
 */
#include "support/playlist_fixture.h"

#include "playlist/playlist_entries.h"

#include <QListWidget>

PlaylistFixture::PlaylistFixture(const QStringList& entries)
{
    playlist::appendEntries(*form->List1, entries);
    player.calls.clear();
}

QStringList PlaylistFixture::entries() const
{
    QStringList texts;
    for (int row = 0; row < form->List1->count(); ++row)
        texts << form->List1->item(row)->text();
    return texts;
}
