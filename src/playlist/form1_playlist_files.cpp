// Form1: Load Playlist and Save List.
#include "player/form1.h"

#include "platform/files/file_replace.h"
#include "platform/files/folder_path.h"
#include "platform/platform_services.h"
#include "playlist/playlist_entries.h"
#include "playlist/playlist_file.h"

#include <QDir>
#include <QListWidget>

#include <chrono>

namespace {
// How long the way out waits for the saves asked for before it: as long as
// the engine's own shutdown, enough for a slow disk or share, while one that
// hangs cannot keep the process for ever. A save left behind leaves the old
// file whole, as the write replaces the whole file.
constexpr std::chrono::seconds kSavesWaitOnLeaving{3};

// Both values go in with one arg call, so a "%2" typed in the answer stays plain text.
QString separatorRefusal(const QString& answer, const QString& folder)
{
    return QStringLiteral("The playlist was not saved: the name \"%1\" holds a \"/\", but a "
                          "playlist is saved only in the playlist folder (%2). Nothing was changed.")
        .arg(answer, folder);
}

// What was read before a failure stays, as the entries appended before it would.
void appendLoaded(Form1& window, const playlist::PlaylistFileContents& read)
{
    const bool full = playlist::appendEntries(*window.List1, read.entries) < read.entries.size();
    if (read.leftOut > 0)
        window.platform().messageBox(playlist::tooLongLinesMessage(read.leftOut), kExclamation, kErrorTitle);
    if (read.failed)
        window.platform().messageBox(QStringLiteral("File Not Found"), kOkOnly, kErrorTitle);
    else if (full)
        window.platform().messageBox(playlist::fullMessage(), kExclamation, kErrorTitle);
}

QString saveFailure(const QString& path, const QString& reason)
{
    return QStringLiteral("Could not save the playlist to %1: %2. Nothing was changed.").arg(path, reason);
}
}

void Form1::finishSaves()
{
    writes_.finishBy(std::chrono::steady_clock::now() + kSavesWaitOnLeaving);
}

void Form1::CmdLoadList_Click()
{
    const PlatformServices::OpenedFile chosen =
        platform().showOpen(QStringLiteral("Load Playlist"), QStringLiteral("PlayList Files|*.mlt"),
                            PlatformServices::OpenDialog::LoadPlaylist);
    if (chosen.fileName.isEmpty())
        return;
    // Read away from the window, in turn with the files handed in.
    reads_.queue([this, fileName = chosen.fileName] {
        // One entry past the room left tells whether the file held more than fits.
        const int limit = playlist::roomLeft(*List1) + 1;
        return [this, fileName, limit]() -> ReadsInTurn::Take {
            const playlist::PlaylistFileContents read = playlist::readPlaylistFile(fileName, limit);
            return [this, read] { appendLoaded(*this, read); };
        };
    });
}

void Form1::CmdSaveList_Click()
{
    const QString answer = platform().inputBox(QStringLiteral("Name of the list?"), QStringLiteral("ListName"));
    const QString folder = platform().playlistFolder();
    // A separator would let the answer write outside that folder.
    if (answer.contains(QLatin1Char('/'))) {
        platform().messageBox(separatorRefusal(answer, folder), kExclamation, kErrorTitle);
        return;
    }
    const QString path = pathInFolder(folder, answer + QStringLiteral(".mlt"));
    // The list as it is now, whatever it holds by the time the write's turn comes.
    const QByteArray bytes = playlist::writePlaylist(playlist::entriesOf(*List1));
    // Written away from the window, after the saves asked for before it.
    writes_.queue([this, folder, path, bytes] {
        return [this, folder, path, bytes]() -> ReadsInTurn::Take {
            QDir().mkpath(folder);
            const QString reason = replaceFile(path, bytes);
            return [this, path, reason] {
                if (!reason.isEmpty())
                    platform().messageBox(saveFailure(path, reason), kExclamation, kErrorTitle);
            };
        };
    });
}
