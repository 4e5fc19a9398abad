// Form1: what follows the end of a track (Random, Resume, None), a next track
// that will not open, a failure while playing, and a file that plays with no
// sound output.
#include "player/form1.h"

#include "platform/forms/forms_timer.h"
#include "platform/platform_services.h"
#include "player/media_player.h"
#include "player/player_failures.h"
#include "player/random_pick.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

// A player that cannot take a step ends the sequence with a message; a next
// file it will not open is told when its answer comes. Either way the picked
// entry stays selected, so the user sees which one it was.
void Form1::MediaPlayer1_EndOfStream(int)
{
    Timer1->wakeNow();
    if (const auto failure = failureOf([&] { followPlayMode(); }))
        platform().messageBox(QStringLiteral("Could not go on after the end of the track: %1").arg(*failure),
                              kExclamation, kErrorTitle);
}

// The file the mode goes on with after this track: Resume's next entry, or
// Random's pick, which the end then takes.
void Form1::MediaPlayer1_NextFileWanted()
{
    nextWanted_ = true;
    offerNextFile();
}

void Form1::offerNextFile()
{
    if (!nextWanted_)
        return;
    nextPick_.reset();
    const std::optional<int> row = nextEntry();
    MediaPlayer1.setNextFileName(row ? List1->item(*row)->text() : QString());
}

// Only Resume's next entry follows the selection.
void Form1::offerNextFileInResume()
{
    if (OptRes->isChecked())
        offerNextFile();
}

std::optional<int> Form1::nextEntry()
{
    const int count = List1->count();
    if (OptRND->isChecked() && count > 0) {
        platform().randomize(static_cast<float>(platform().secondsSinceMidnight()));
        nextPick_ = randomPick(count, platform().rnd());
        return nextPick_;
    }
    const int next = selectedRow() + 1;
    if (OptRes->isChecked() && next < count)
        return next;
    return std::nullopt;
}

void Form1::followPlayMode()
{
    nextWanted_ = false;
    if (OptRND->isChecked()) {
        if (playRandomEntry())
            return;
    } else if (OptRes->isChecked()) {
        playNextEntry();
    }
    if (OptNON->isChecked())
        MediaPlayer1.stop();
}

// True when a track was started (or there was nothing to pick from), which
// ends the handler.
bool Form1::playRandomEntry()
{
    const int count = List1->count();
    const std::optional<int> picked = std::exchange(nextPick_, std::nullopt);
    if (picked && *picked < count) {
        selectEntry(*picked);
    } else {
        platform().randomize(static_cast<float>(platform().secondsSinceMidnight()));
        const float r = platform().rnd();
        if (count == 0) {
            MediaPlayer1.stop();
            return true;
        }
        selectEntry(randomPick(count, r));
    }
    const QString path = Text1->text();
    openNextTrack(path);
    if (path.isEmpty()) {
        platform().messageBox(QStringLiteral("No file to play"), kOkOnly, kErrorTitle);
        return false;
    }
    MediaPlayer1.play();
    skipOnFailure([&] { takeLengthKnownNow(); });
    CmdPause->setEnabled(true);
    return true;
}

// Past the last entry there is nothing to go on with: the player stops and
// the window stays as it is.
void Form1::playNextEntry()
{
    const int next = selectionIndex() + 1;
    if (next >= List1->count()) {
        MediaPlayer1.stop();
        return;
    }
    selectEntry(next);
    Text1->setText(List1->item(next)->text());
    openNextTrack(Text1->text());
    MediaPlayer1.play();
    // The range is the length of the track that plays, as after Play.
    skipOnFailure([&] { takeLengthKnownNow(); });
    CmdPause->setEnabled(true);
}

void Form1::openNextTrack(const QString& path)
{
    openedByTrackEnd_ = false;
    MediaPlayer1.setFileName(path);
    openedByTrackEnd_ = !path.isEmpty();
}

// Selecting the entry that is already selected runs the selection rule too,
// so Text1 always holds the picked entry.
void Form1::selectEntry(int row)
{
    const bool alreadySelected = selectionIndex() == row;
    List1->setCurrentRow(row);
    if (alreadySelected)
        List1_Click();
}

// The Play command's own open fails without a word; one the end of a track
// started is told. The player's reason names the file.
void Form1::MediaPlayer1_OpenRefused(const QString& reason)
{
    forgetAwaitedLength();
    if (!std::exchange(openedByTrackEnd_, false))
        return;
    Timer1->wakeNow();
    platform_.messageBox(QStringLiteral("Could not play the next track: %1").arg(reason), kExclamation,
                         kErrorTitle);
}

void Form1::MediaPlayer1_PlaybackError(const QString& message)
{
    Timer1->wakeNow();
    platform_.messageBox(message, kExclamation, kErrorTitle);
}

// The player has stopped and closed the file: the clock stops with it.
void Form1::MediaPlayer1_NoSoundOutput(const QString& reason)
{
    Timer1->wakeNow();
    platform_.messageBox(reason, kExclamation, kErrorTitle);
}
