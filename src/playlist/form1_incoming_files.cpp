// Form1: files that come from outside the window, added as its own commands add them.
#include "player/form1.h"

#include "platform/away_from_window.h"
#include "platform/files/file_uri.h"
#include "platform/files/locale_bytes.h"
#include "platform/platform_services.h"
#include "playlist/incoming_names.h"
#include "playlist/playlist_entries.h"

#include <QApplication>
#include <QListWidget>

#include <cstdio>
#include <utility>

namespace {
QString notLocalReason(UriName::Kind kind)
{
    return kind == UriName::Kind::Malformed ? QStringLiteral("it is not a URI")
                                            : QStringLiteral("it is not a file on this computer");
}
}

void Form1::addFromOutside(const QStringList& absoluteNames, IncomingPlay play)
{
    queueIncoming({playlist::namesToLookAt(absoluteNames), play});
}

// Added as from the command line, but not played.
void Form1::List1_OLEDragDrop(const QStringList& uris)
{
    IncomingBatch batch{{}, IncomingPlay::None};
    for (const QString& uri : uris) {
        const UriName name = nameOfUri(uri);
        if (name.kind == UriName::Kind::LocalFile)
            batch.names.append(name.name);
        else
            batch.names.append(playlist::IncomingName::refused(uri, notLocalReason(name.kind)));
    }
    queueIncoming(std::move(batch));
}

void Form1::queueIncoming(IncomingBatch batch)
{
    incomingWaiting_.push_back(std::move(batch));
    takeWaitingIncoming();
}

// Each batch is taken whole before the next, in the order they came: one can
// arrive while another is read or tells its message. While a modal window is
// open they wait, as the window takes no clicks then; its closing brings them on.
void Form1::takeWaitingIncoming()
{
    if (takingIncoming_ || QApplication::activeModalWidget())
        return;
    takingIncoming_ = true;
    while (!incomingWaiting_.empty()) {
        const IncomingBatch batch = std::move(incomingWaiting_.front());
        incomingWaiting_.pop_front();
        guarded([&] { takeIncoming(batch); });
    }
    takingIncoming_ = false;
}

// What can be added is added, and played first; what cannot is told after.
void Form1::takeIncoming(const IncomingBatch& batch)
{
    // One entry past the room left tells whether the names held more than fits.
    const int limit = playlist::roomLeft(*List1) + 1;
    const playlist::IncomingEntries incoming =
        awayFromWindow([&] { return playlist::gatherIncoming(batch.names, limit); });
    const int firstRow = List1->count();
    const bool full = playlist::appendEntries(*List1, incoming.entries) < incoming.entries.size();
    if (batch.play == IncomingPlay::First && List1->count() > firstRow)
        playEntryAsDoubleClicked(firstRow);
    if (!incoming.refusals.isEmpty())
        tellRefused(incoming.refusals);
    if (incoming.leftOut > 0)
        platform().messageBox(playlist::tooLongLinesMessage(incoming.leftOut), kExclamation, kErrorTitle);
    if (full)
        platform().messageBox(playlist::fullMessage(), kExclamation, kErrorTitle);
}

void Form1::playEntryAsDoubleClicked(int row)
{
    List1->setCurrentRow(row);
    List1_DblClick();
}

// Also on standard error, for a start from a terminal; names as their bytes.
void Form1::tellRefused(const QList<playlist::Refusal>& refusals)
{
    std::fprintf(stderr, "%s\n", toLocaleBytes(playlist::refusalsReport(refusals)).constData());
    platform().messageBox(playlist::refusalsMessage(refusals), kExclamation, kErrorTitle);
}
