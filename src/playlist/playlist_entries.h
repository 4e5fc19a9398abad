#pragma once

#include <QString>
#include <QStringList>

class QListWidget;

// The rules every command that adds to the playlist shares.
namespace playlist {
inline constexpr int kMaxEntries = 32767;

int roomLeft(const QListWidget& list);
// The entries in the list's order.
QStringList entriesOf(const QListWidget& list);
// Appends at the end in one batch (one repaint), as many as there is room for;
// returns how many were appended.
int appendEntries(QListWidget& list, const QStringList& entries);
// A line break inside a path would split it in two in a saved playlist.
bool holdsLineBreak(const QString& entry);

QString fullMessage();
// Lines of a playlist file too long to name a file were left out.
QString tooLongLinesMessage(int lines);
QString lineBreakMessage(const QString& entry);
// Names each refused entry (the first few, then their count); one alone as above.
QString lineBreaksMessage(const QStringList& entries);
}
