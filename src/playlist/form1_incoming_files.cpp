// Form1: files that come from outside the window, added as its own commands add them.
#include "player/form1.h"

#include "platform/files/file_uri.h"
#include "platform/files/locale_bytes.h"
#include "platform/platform_services.h"
#include "playlist/incoming_names.h"
#include "playlist/playlist_drop.h"
#include "playlist/playlist_entries.h"

#include <QListWidget>

#include <cstdio>
#include <utility>

namespace {
QString notLocalReason(UriName::Kind kind)
{
    return kind == UriName::Kind::Malformed ? QStringLiteral("it is not a URI")
                                            : QStringLiteral("it is not a file on this computer");
}

// Also on standard error, for a start from a terminal; names as their bytes.
void tellRefused(Form1& window, const QList<playlist::Refusal>& refusals)
{
    std::fprintf(stderr, "%s\n", toLocaleBytes(playlist::refusalsReport(refusals)).constData());
    window.platform().messageBox(playlist::refusalsMessage(refusals), kExclamation, kErrorTitle);
}

void playEntryAsDoubleClicked(Form1& window, int row)
{
    window.List1->setCurrentRow(row);
    window.List1_DblClick();
}

// What can be added is added, and played first; what cannot is told after,
// in the order it was given.
void takeIncoming(Form1& window, const playlist::IncomingEntries& incoming, Form1::IncomingPlay play)
{
    const int firstRow = window.List1->count();
    const bool full = playlist::appendEntries(*window.List1, incoming.entries) < incoming.entries.size();
    if (play == Form1::IncomingPlay::First && window.List1->count() > firstRow)
        playEntryAsDoubleClicked(window, firstRow);
    if (!incoming.refusals.isEmpty())
        tellRefused(window, incoming.refusals);
    if (incoming.leftOut > 0)
        window.platform().messageBox(playlist::tooLongLinesMessage(incoming.leftOut), kExclamation, kErrorTitle);
    if (full)
        window.platform().messageBox(playlist::fullMessage(), kExclamation, kErrorTitle);
}

// Each batch is read whole, away from the window, and taken before the next,
// in the order they came. One entry past the room left when its turn comes
// tells whether the names held more than fits.
ReadsInTurn::Start readIncoming(Form1& window, const QList<playlist::IncomingName>& names, Form1::IncomingPlay play)
{
    return [&window, names, play] {
        const int limit = playlist::roomLeft(*window.List1) + 1;
        return [&window, names, limit, play]() -> ReadsInTurn::Take {
            const playlist::IncomingEntries incoming = playlist::gatherIncoming(names, limit);
            return [&window, incoming, play] { takeIncoming(window, incoming, play); };
        };
    };
}
}

void Form1::addFromOutside(const QStringList& absoluteNames, IncomingPlay play)
{
    reads_.queue(readIncoming(*this, playlist::namesToLookAt(absoluteNames), play));
}

void Form1::openFromOutside(const QString& absoluteName)
{
    reads_.queue(readIncoming(*this, {playlist::IncomingName::ifOpenable(absoluteName)}, IncomingPlay::First));
}

// Added as from the command line, but not played.
void Form1::List1_OLEDragDrop(const QStringList& uris)
{
    QList<playlist::IncomingName> names;
    for (const QString& uri : uris) {
        const UriName name = nameOfUri(uri);
        if (name.kind == UriName::Kind::LocalFile)
            names.append(name.name);
        else
            names.append(playlist::IncomingName::refused(uri, notLocalReason(name.kind)));
    }
    reads_.queue(readIncoming(*this, names, IncomingPlay::None));
}

bool Form1::isReadingFiles() const
{
    return reads_.isBusy() || writes_.isBusy();
}

void Form1::routeDrops()
{
    connect(new PlaylistDrop(*List1), &PlaylistDrop::dropped, this, guardedSlot(this, &Form1::List1_OLEDragDrop));
}
