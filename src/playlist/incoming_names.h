#pragma once

#include <QString>
#include <QStringList>

#include <utility>

// Names given from outside the window (its command line, a second start, a
// drop, the media keys), turned into playlist entries the way the window's own
// commands add them: a file as the add-file command, a folder's files of the
// types the player plays, a .mlt file as Load Playlist. Reads the disk: run it
// away from the window's thread.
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

// What was given from outside: an absolute name to look at, or what named no
// file here, already refused for a reason.
struct IncomingName {
    IncomingName(QString absoluteName) : name(std::move(absoluteName)) {}
    static IncomingName refused(QString given, QString reason);
    // Taken only when the player opens it from outside (a folder, a playlist
    // file, a file of its types: desktop_type.h), and else left out unsaid:
    // whoever gave it has been told already whether it was one.
    static IncomingName ifOpenable(QString absoluteName);

    QString name;
    QString refusal; // empty for a name to look at
    bool onlyIfOpenable = false;
};

QList<IncomingName> namesToLookAt(const QStringList& absoluteNames);

// Refusals in the order given. Stops once `limit` entries are in.
IncomingEntries gatherIncoming(const QList<IncomingName>& given, int limit);

// One text for all refused names, the first few named, a long name shortened
// in its middle.
QString refusalsMessage(const QList<Refusal>& refusals);
// Every refused name, whole, one a line, for standard error.
QString refusalsReport(const QList<Refusal>& refusals);

}
