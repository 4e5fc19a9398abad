#pragma once

#include <QString>
#include <QStringList>

// Names given from outside the window (its command line, a second start, a
// drop, the media keys), turned into playlist entries the way the window's own
// commands add them: a file as the add-file command, a folder's MP3 files as the
// add-folder dialog, a .mlt file as Load Playlist. Reads the disk: run it away
// from the window's thread.
namespace playlist {

struct Refusal {
    QString name;
    QString reason;
};

struct IncomingEntries {
    QStringList entries;      // in the order the names were given
    QList<Refusal> refusals;  // the names that added nothing, and why
    int leftOut = 0;          // lines of playlist files too long for a path
};

// Stops once `limit` entries are in.
IncomingEntries gatherIncoming(const QStringList& absoluteNames, int limit);

// One text for all refused names, the first few named, a long name shortened
// in its middle.
QString refusalsMessage(const QList<Refusal>& refusals);
// Every refused name, whole, one a line, for standard error.
QString refusalsReport(const QList<Refusal>& refusals);

}
