// Form1: the selection rule, Play, Pause and Resume, and Stop.
#include "player/form1.h"

#include "platform/forms/forms_slider.h"
#include "platform/forms/forms_timer.h"
#include "platform/numeric.h"
#include "platform/platform_services.h"
#include "player/media_player.h"
#include "player/player_failures.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace {
const QString kPauseCaption = QStringLiteral("Pause");
const QString kResumeCaption = QStringLiteral("Resume");
}

void Form1::List1_Click()
{
    const int selected = selectedRow();
    Text1->setText(selected < 0 ? QString() : List1->item(selected)->text());
}

void Form1::CmdPlay_Click()
{
    playSelectedEntry();
}

void Form1::List1_DblClick()
{
    playSelectedEntry();
}

// Each failing player step is skipped without a word and the next one runs.
void Form1::playSelectedEntry()
{
    Timer1->wakeNow();
    // What followed the track before is asked for anew by the player.
    nextWanted_ = false;
    nextPick_.reset();
    openedByTrackEnd_ = false;
    Text1->setText(listText());
    const QString path = Text1->text();
    skipOnFailure([&] { MediaPlayer1.setFileName(path); });
    if (path.isEmpty()) {
        platform().messageBox(QStringLiteral("No file to play"), kOkOnly, kErrorTitle);
        return;
    }
    skipOnFailure([&] { MediaPlayer1.play(); });
    skipOnFailure([&] { takeLengthKnownNow(); });
    CmdPause->setEnabled(true);
}

void Form1::CmdPause_Click()
{
    if (List1->count() == 0 || Text1->text().isEmpty())
        return;
    Timer1->wakeNow();
    // The caption turns even when the player fails, so the button keeps
    // alternating; the failure is told afterwards.
    if (CmdPause->text() == kPauseCaption) {
        const auto failure = failureOf([&] { MediaPlayer1.pause(); });
        CmdPause->setText(kResumeCaption);
        if (failure)
            reportPlayerFailure(QStringLiteral("pause"), *failure);
    } else {
        const auto failure = failureOf([&] { MediaPlayer1.play(); });
        offerPause();
        if (failure)
            reportPlayerFailure(QStringLiteral("resume"), *failure);
    }
}

// The caption says what the next press does.
void Form1::offerPause()
{
    CmdPause->setText(kPauseCaption);
}

// The window always returns to its stopped state, also when the player fails.
void Form1::CmdStop_Click()
{
    Timer1->wakeNow();
    nextWanted_ = false;
    nextPick_.reset();
    openedByTrackEnd_ = false;
    forgetAwaitedLength();
    const auto failure = failureOf([&] { MediaPlayer1.stop(); });
    Slider1->setValue(0);
    Text1->clear();
    CmdPause->setEnabled(false);
    if (failure)
        reportPlayerFailure(QStringLiteral("stop"), *failure);
}

// Qt's cursor (the current row) and the selection can part as entries come and
// go. The selection counts; the cursor is brought to it.
int Form1::selectionIndex()
{
    const int selected = selectedRow();
    if (List1->currentRow() != selected) {
        const QSignalBlocker quiet(List1);
        List1->setCurrentRow(selected);
    }
    return selected;
}

int Form1::selectedRow() const
{
    const QModelIndexList selected = List1->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.constFirst().row();
}

QString Form1::listText()
{
    const int selected = selectionIndex();
    return selected < 0 ? QString() : List1->item(selected)->text();
}

// A negative duration would drag the slider's Min below 0: the range stays.
void Form1::setPositionRange(double duration)
{
    const int maximum = toInt32(duration);
    if (maximum >= Slider1->minimum())
        Slider1->setMaximum(maximum);
}

void Form1::reportPlayerFailure(const QString& doing, const QString& reason)
{
    platform().messageBox(QStringLiteral("Could not %1 playback: %2").arg(doing, reason), kExclamation,
                          kErrorTitle);
}
