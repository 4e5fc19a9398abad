/*
 * Turns names from outside into playlist entries, refusals and a count of left-out lines.
 * gatherIncoming hands the names in order to one Gathering, which sorts them by file kind and adds
 * to a single shared result until the limit is reached. A file, a folder and a playlist file each
 * take their own path, but files found in a folder end in the same check as files named directly.
 * Two further functions word the refusals, one for a message box and one for a report.
 */
#include "playlist/incoming_names.h"

#include "platform/files/desktop_type.h"
#include "platform/files/file_kind.h"
#include "platform/files/folder_path.h"
#include "platform/files/locale_bytes.h"
#include "platform/files/supported_types.h"
#include "playlist/folder_reading.h"
#include "playlist/playlist_entries.h"
#include "playlist/playlist_file.h"

#include <cerrno>
#include <cstring>

namespace playlist {
namespace {
// A message names this many refused names at most, then only counts the rest.
constexpr int kNamedRefusals = 10;
// A box lays out every character it is given: a name longer than this is
// shown with its middle left out, its start and the file name's end kept.
constexpr qsizetype kShownNameLength = 200;
constexpr qsizetype kShownNameStart = 80;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

class Gathering {
public:
    explicit Gathering(int limit) : limit_(limit) {}

    void take(const IncomingName& given);
    bool isFull() const { return gathered_.entries.size() >= limit_; }
    // Callable only on an rvalue: it moves the result out, so the object must not be used for
    // further names afterwards.
    IncomingEntries result() && { return std::move(gathered_); }

private:
    void takeFile(const QString& name);
    void takeFolder(const QString& folder);
    void takePlaylistFile(const QString& name);
    void refuse(const QString& name, const QString& reason) { gathered_.refusals.append({name, reason}); }

    int limit_;
    IncomingEntries gathered_;
};

void Gathering::take(const IncomingName& given)
{
    if (!given.refusal.isEmpty()) {
        refuse(given.name, given.refusal);
        return;
    }
    const QString& name = given.name;
    // Cleared so that the reason shown for an Unknown kind cannot be an error left over from an
    // earlier call.
    errno = 0;
    const FileKind kind = fileKindOf(toLocaleBytes(name));
    // Before the type is looked up, which may touch other files.
    const int lookUpError = errno;
    if (given.onlyIfOpenable && !opensFromOutside(name, kind))
        return;
    switch (kind) {
    case FileKind::NulInName:
        refuse(name, QStringLiteral("its name holds a NUL byte, which no file name can"));
        return;
    case FileKind::Unknown:
        refuse(name, systemReason(lookUpError));
        return;
    case FileKind::Special:
        refuse(name, QStringLiteral("it is not a regular file (it is a pipe, a device or a socket)"));
        return;
    case FileKind::Folder:
        takeFolder(name);
        return;
    case FileKind::Regular:
        // A line break in a playlist file's own name does no harm, as its contents become entries
        // and not its name.
        isPlaylistName(name) ? takePlaylistFile(name) : takeFile(name);
        return;
    }
}

// The line break is checked before the room: such a name is refused even when the list is full,
// while a good name past the limit is dropped with no refusal. With limit 5 and 3 entries in, a
// folder of 4 good files adds 2 and says nothing of the rest.
void Gathering::takeFile(const QString& name)
{
    if (holdsLineBreak(name))
        refuse(name, QStringLiteral("its name holds a line break, which a saved playlist cannot keep"));
    else if (!isFull())
        gathered_.entries.append(name);
}

// The folder's own files of the types the player plays, picked by name, as
// the add-folder dialog picks its MP3 files: no file is read for it.
void Gathering::takeFolder(const QString& folder)
{
    // Asked first, so that a folder that cannot be read is not reported as one without matching
    // files.
    const QString failure = folderReadFailure(folder);
    if (!failure.isEmpty()) {
        refuse(folder, failure);
        return;
    }
    QStringList names = folderEntryNames(folder, FolderEntryKind::RegularFile);
    names.removeIf([](const QString& name) { return !hasSupportedSuffix(name); });
    if (names.isEmpty())
        refuse(folder, QStringLiteral("the folder holds no %1 files")
                           .arg(listedInWords(supportedTypeNames(), QStringLiteral("or"))));
    for (const QString& name : names)
        takeFile(pathInFolder(folder, name));
}

void Gathering::takePlaylistFile(const QString& name)
{
    // The limit passed on is what is still free, at least 1 because gatherIncoming checks isFull
    // before each name.
    const PlaylistFileContents read = readPlaylistFile(name, limit_ - gathered_.entries.size());
    gathered_.leftOut += read.leftOut;
    // Entries are kept even when the read failed, so one playlist file can both add entries and
    // appear among the refusals.
    gathered_.entries += read.entries;
    if (read.failed)
        refuse(name, QStringLiteral("the playlist file could not be read"));
}

// The name comes apart from the refusal so that a caller can pass a shortened one. Both values go
// into one arg call, so a "%2" inside a file name is not taken for a placeholder.
QString refusalLine(const QString& name, const Refusal& refusal)
{
    return QStringLiteral("%1: %2").arg(name, refusal.reason);
}

// Never cut between the two halves of a character outside the BMP.
QString shortenedName(const QString& name)
{
    if (name.size() <= kShownNameLength)
        return name;
    const QChar ellipsis(0x2026);
    qsizetype start = kShownNameStart;
    if (name.at(start - 1).isHighSurrogate())
        --start;
    // One character is set aside for the ellipsis: 80 + 1 + 119 makes 200. A name of 300
    // characters thus loses the 101 in its middle; stepping back from a surrogate pair makes the
    // result a little shorter, never longer.
    qsizetype end = kShownNameLength - kShownNameStart - 1;
    if (name.at(name.size() - end).isLowSurrogate())
        --end;
    return name.left(start) + ellipsis + name.right(end);
}
}

IncomingName IncomingName::refused(QString given, QString reason)
{
    IncomingName refused(std::move(given));
    refused.refusal = std::move(reason);
    return refused;
}

IncomingName IncomingName::ifOpenable(QString absoluteName)
{
    IncomingName openable(std::move(absoluteName));
    openable.onlyIfOpenable = true;
    return openable;
}

QList<IncomingName> namesToLookAt(const QStringList& absoluteNames)
{
    return {absoluteNames.cbegin(), absoluteNames.cend()};
}

// Names after the one that fills the list are neither looked at nor refused; a limit of 0 looks at
// none.
IncomingEntries gatherIncoming(const QList<IncomingName>& given, int limit)
{
    Gathering gathering(limit);
    for (const IncomingName& name : given) {
        if (gathering.isFull())
            break;
        gathering.take(name);
    }
    return std::move(gathering).result();
}

// With 12 refusals, 10 are named and the last line reads "and 2 more"; the heading still counts
// all 12.
QString refusalsMessage(const QList<Refusal>& refusals)
{
    QStringList lines;
    for (const Refusal& refusal : refusals.mid(0, kNamedRefusals))
        lines.append(refusalLine(shortenedName(refusal.name), refusal));
    if (refusals.size() > kNamedRefusals)
        lines.append(QStringLiteral("and %1 more").arg(refusals.size() - kNamedRefusals));
    const QString head = refusals.size() == 1
        ? QStringLiteral("This was not added to the playlist:")
        : QStringLiteral("These %1 were not added to the playlist:").arg(refusals.size());
    return head + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

QString refusalsReport(const QList<Refusal>& refusals)
{
    QStringList lines;
    for (const Refusal& refusal : refusals)
        lines.append(QStringLiteral("tarnwick: not added: ") + refusalLine(refusal.name, refusal));
    return lines.join(QLatin1Char('\n'));
}

}
