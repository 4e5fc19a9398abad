/*
 * Moves entries between string lists and the list widget, whose rows are the playlist itself, and
 * words the messages about entries that were not added. roomLeft sets the bound that appendEntries
 * keeps to; line breaks are for the caller to check beforehand with holdsLineBreak.
 */
#include "playlist/playlist_entries.h"

#include "playlist/playlist_file.h"

#include <QListWidget>

namespace {
// A message names this many refused files at most, then only counts the rest.
constexpr int kNamedLineBreakEntries = 10;

QString withVisibleLineBreaks(QString entry)
{
    return entry.replace(QLatin1Char('\n'), QStringLiteral("\\n")).replace(QLatin1Char('\r'), QStringLiteral("\\r"));
}
}

namespace playlist {

int roomLeft(const QListWidget& list)
{
    // Never negative, even for a list over the maximum: appendEntries passes the count to mid,
    // where -1 would mean every entry.
    return std::max(0, kMaxEntries - list.count());
}

QStringList entriesOf(const QListWidget& list)
{
    QStringList entries;
    entries.reserve(list.count());
    for (int row = 0; row < list.count(); ++row)
        entries.append(list.item(row)->text());
    return entries;
}

// Adds from the front as many entries as fit and returns how many; a result below entries.size()
// is how callers learn that the list is full. With room for 2, a call with 5 adds the first 2 and
// returns 2.
int appendEntries(QListWidget& list, const QStringList& entries)
{
    const int count = std::min<int>(roomLeft(list), static_cast<int>(entries.size()));
    if (count == 0)
        return 0;
    // Repainting is held back until all rows are in.
    list.setUpdatesEnabled(false);
    list.addItems(entries.mid(0, count));
    list.setUpdatesEnabled(true);
    return count;
}

bool holdsLineBreak(const QString& entry)
{
    return entry.contains(QLatin1Char('\n')) || entry.contains(QLatin1Char('\r'));
}

QString fullMessage()
{
    return QStringLiteral("The playlist is full: it holds at most %1 entries. "
                          "Nothing more was added; the entries already in it are kept.")
        .arg(kMaxEntries);
}

QString tooLongLinesMessage(int lines)
{
    return QStringLiteral("%1 line(s) of the playlist file were longer than any file path "
                          "(%2 bytes) and were left out; the other entries were added.")
        .arg(lines)
        .arg(kMaxEntryBytes);
}

QString lineBreakMessage(const QString& entry)
{
    return QStringLiteral("The file \"%1\" was not added: its name holds a line break, "
                          "which a saved playlist cannot keep.")
        .arg(withVisibleLineBreaks(entry));
}

// Breaks are shown as \n or \r, so each name stays on its own line. Of 12 names, 10 are quoted and
// "and 2 more" follows.
QString lineBreaksMessage(const QStringList& entries)
{
    if (entries.size() == 1)
        return lineBreakMessage(entries.constFirst());
    QStringList shown;
    for (const QString& entry : entries.mid(0, kNamedLineBreakEntries))
        shown.append(QLatin1Char('"') + withVisibleLineBreaks(entry) + QLatin1Char('"'));
    if (entries.size() > kNamedLineBreakEntries)
        shown.append(QStringLiteral("and %1 more").arg(entries.size() - kNamedLineBreakEntries));
    // The number is filled in first and the names last, as a later arg would replace a "%2" found
    // in a name.
    return QStringLiteral("%1 files were not added: their names hold a line break, "
                          "which a saved playlist cannot keep:\n%2")
        .arg(entries.size())
        .arg(shown.join(QLatin1Char('\n')));
}

}
