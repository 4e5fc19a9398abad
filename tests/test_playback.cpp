// Play, Pause and Resume, Stop, the selection rule, the position tick, seeking
// and what follows the end of a track, on the real widgets over a recording player.
#include "platform/forms/forms_slider.h"
#include "platform/forms/forms_text_box.h"
#include "platform/forms/forms_timer.h"
#include "support/playlist_fixture.h"
#include "support/user_routes.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <limits>

namespace {
// The default entries, used by index throughout: row 0, 1 or 2 of the list is expected to hold the
// path of the same index here. The random picks and the "past the last entry" row count on there
// being exactly three.
const QStringList Three{"/music/one.mp3", "/music/two.wav", "/music/three.au"};
const QString NoFileToPlay = QStringLiteral("No file to play");

// A window over a list filled with the given entries, plus shorthands the tests share. Tests in
// which the list plays no part use Form1Fixture directly.
struct Playlist : PlaylistFixture {
    explicit Playlist(const QStringList& entries = Three) : PlaylistFixture(entries) {}
    // Selects by code, without any mouse or key event. Row -1 leaves nothing current, which
    // several data rows use to start without a selection.
    void select(int row) { form->List1->setCurrentRow(row); }
    // Plays the end of a track. The log is emptied first, so what player.calls holds afterwards
    // was caused by the end alone. Callers read the list, Text1 and the log straight after,
    // without returning to the event loop; only the slider's new range has to be waited for.
    void endTrack()
    {
        player.calls.clear();
        emit player.EndOfStream(0);
    }
    // Joins the two properties of CmdPause into one string, because they vary independently:
    // stopping while held gives "disabled Resume", and playing again after that gives "enabled
    // Resume".
    QString pauseState() const
    {
        return (form->CmdPause->isEnabled() ? QStringLiteral("enabled ") : QStringLiteral("disabled "))
            + form->CmdPause->text();
    }
};
}

// Qt Test runs the private slots in turn. A slot with a _data partner runs once per row of that
// partner and reads the row with QFETCH. Each test builds its own window and player, so nothing
// carries over from one row to the next. A new test has to be declared here as a private slot or
// it does not run.
class TestPlayback : public QObject {
    Q_OBJECT
private slots:
    void selectionRuleCopiesTheEntry_data();
    void selectionRuleCopiesTheEntry();
    void listTakingTheFocusSelectsNothing();
    void userCannotClearTheSelection_data();
    void userCannotClearTheSelection();
    void onlyTheLeftButtonSelects_data();
    void onlyTheLeftButtonSelects();
    void playStartsTheSelectedEntry_data();
    void playStartsTheSelectedEntry();
    void doubleClickSelectsThenPlays();
    void playWithNothingSelectedSaysSo_data();
    void playWithNothingSelectedSaysSo();
    void playRoundsTheDurationIntoSliderMax_data();
    void playRoundsTheDurationIntoSliderMax();
    void playSkipsEachFailingStep_data();
    void playSkipsEachFailingStep();
    void noSoundOutputIsToldAndPlayTriesAgain();
    void pauseButtonSequences_data();
    void pauseButtonSequences();
    void pauseDoesNothingWithoutACurrentFile_data();
    void pauseDoesNothingWithoutACurrentFile();
    void stopResetsTheWindowButKeepsTheSelection_data();
    void stopResetsTheWindowButKeepsTheSelection();
    void failingPlayerCallIsToldAndTheCommandCompletes_data();
    void failingPlayerCallIsToldAndTheCommandCompletes();
    void tickShowsThePosition_data();
    void tickShowsThePosition();
    void tickKeepsTheDisplayWhenThePlayerCannotTell();
    void userMovesSeekOncePerValue_data();
    void userMovesSeekOncePerValue();
    void dragStormAgainstTheTickSeeksOncePerMove();
    void failingSeekIsTold();
    void countedLengthMovesTheRange_data();
    void countedLengthMovesTheRange();
    void moveBeforeTheLengthSeeksToItsShare_data();
    void moveBeforeTheLengthSeeksToItsShare();
    void randomPlaysThePickedEntry_data();
    void randomPlaysThePickedEntry();
    void randomReseedsFromTheClockAtEveryEnd();
    void randomRunsTheSelectionRuleForTheSelectedEntry();
    void randomOnAnEmptyEntryReportsNoFile();
    void resumePlaysTheNextEntry_data();
    void resumePlaysTheNextEntry();
    void nothingToGoOnWithStopsAndLeavesTheWindow_data();
    void nothingToGoOnWithStopsAndLeavesTheWindow();
    void playModeIsReadWhenTheTrackEnds();
    void endOfTrackFailureIsToldAndTheEntryStaysSelected();
    void refusedNextTrackIsToldOnlyAfterAnEnd_data();
    void refusedNextTrackIsToldOnlyAfterAnEnd();
    void playbackErrorIsToldAsItCameAndTheWindowCarriesOn();
};

// Mouse, keyboard and code must all end with entry 1 selected and its path in Text1, so the rule
// cannot depend on how the selection came about.
void TestPlayback::selectionRuleCopiesTheEntry_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("click") << "click";
    QTest::newRow("keyboard") << "keyboard";
    QTest::newRow("code sets the index") << "code";
}

void TestPlayback::selectionRuleCopiesTheEntry()
{
    QFETCH(QString, how);
    Playlist f;
    QListWidget* list = f.form->List1;
    if (how == "click") {
        // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to
        // the list widget itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    } else if (how == "keyboard") {
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        // With nothing current, the first Down lands on entry 0 and a second one is needed for
        // entry 1. Checking in between shows that Text1 follows each step and not just the last.
        QCOMPARE(f.form->Text1->text(), Three[0]);
        QTest::keyClick(list, Qt::Key_Down);
    } else {
        f.select(1);
    }
    QCOMPARE(list->currentRow(), 1);
    QVERIFY(list->item(1)->isSelected());
    QCOMPARE(f.form->Text1->text(), Three[1]);
    // Selecting only copies a path; the player must hear nothing until a play command comes.
    QVERIFY(f.player.calls.isEmpty());
}

// Qt moves its cursor to the first entry when the list takes the focus with
// nothing current; that must not count as a selection.
void TestPlayback::listTakingTheFocusSelectsNothing()
{
    Playlist f;
    // The focus is put on another widget first, so that giving it to the list below is a real
    // change of focus.
    f.form->CmdStop->setFocus();
    f.form->Text1->setText("/music/added.mp3");
    f.form->List1->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), f.form->List1);
    QCOMPARE(f.form->List1->currentRow(), -1);
    QCOMPARE(f.form->Text1->text(), QString("/music/added.mp3"));
    // Play is the proof that nothing is selected: had the focus quietly selected the first entry,
    // its path would be played instead of the message being shown.
    runRoute(*f.form, "button:CmdPlay");
    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.platform.messages[0].text, NoFileToPlay);
}

// In Qt's single selection, Ctrl with a click or with Space on the selected item takes the
// selection away, so these gestures need their own handling.
void TestPlayback::userCannotClearTheSelection_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("click below the entries") << "click below";
    QTest::newRow("Ctrl+click on the selected entry") << "Ctrl+click";
    QTest::newRow("Ctrl+Space") << "Ctrl+Space";
}

// As in the list box it stands for, only commands leave nothing selected, so the
// shown path and the selection never disagree.
void TestPlayback::userCannotClearTheSelection()
{
    QFETCH(QString, how);
    Playlist f;
    QListWidget* list = f.form->List1;
    f.select(1);
    list->setFocus();
    // The point lies 3 pixels above the bottom of the viewport. It misses the entries only while
    // the list is short enough not to fill the view; with many more entries this would become an
    // ordinary selecting click.
    if (how == "click below")
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, list->viewport()->height() - 3));
    else if (how == "Ctrl+click")
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(list->item(1)).center());
    else
        QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    // selectedItems is compared and not currentRow, because Qt keeps the two apart: an item can
    // lose its selection and still be current.
    QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{list->item(1)});
    QCOMPARE(f.form->Text1->text(), Three[1]);
    runRoute(*f.form, "button:CmdPlay");
    QCOMPARE(f.player.calls.value(0), "setFileName(" + Three[1] + ")");
    QVERIFY(f.platform.messages.isEmpty());
}

void TestPlayback::onlyTheLeftButtonSelects_data()
{
    // The button is stored as an int and cast back to Qt::MouseButton in the test.
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("right click") << int(Qt::RightButton) << false;
    QTest::newRow("middle click") << int(Qt::MiddleButton) << false;
    QTest::newRow("right double click") << int(Qt::RightButton) << true;
    QTest::newRow("middle double click") << int(Qt::MiddleButton) << true;
}

void TestPlayback::onlyTheLeftButtonSelects()
{
    QFETCH(int, button);
    QFETCH(bool, doubleClick);
    Playlist f;
    QListWidget* list = f.form->List1;
    // Entry 0 is selected beforehand and the clicks go to entry 1, so a button that selects by
    // mistake would change both the selection and Text1.
    f.select(0);
    const QPoint second = list->visualItemRect(list->item(1)).center();
    const auto pressed = Qt::MouseButton(button);
    QTest::mouseClick(list->viewport(), pressed, {}, second);
    if (doubleClick) {
        QTest::mousePress(list->viewport(), pressed, {}, second);
        QTest::mouseDClick(list->viewport(), pressed, {}, second);
        QTest::mouseRelease(list->viewport(), pressed, {}, second);
    }
    QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{list->item(0)});
    QCOMPARE(f.form->Text1->text(), Three[0]);
    QVERIFY(f.player.calls.isEmpty());
}

// The three ways to the same command. playWithNothingSelectedSaysSo_data calls this function too,
// so a route added here is tested both with and without a selection.
void TestPlayback::playStartsTheSelectedEntry_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("CmdPlay") << "button:CmdPlay";
    QTest::newRow("Ctrl+P") << "key:Ctrl+P";
    QTest::newRow("menu Play") << "menu:mnuplay";
}

void TestPlayback::playStartsTheSelectedEntry()
{
    QFETCH(QString, route);
    Playlist f;
    f.player.reportedDuration = 215.5;
    f.select(2);
    // What adding a file left in Text1 gives way to the selected entry.
    f.form->Text1->setText("/music/added.mp3");
    runRoute(*f.form, route);
    // The whole log is compared, so the order counts and so does the absence of further calls. The
    // length is already asked for here, but its answer comes later through the event loop.
    QCOMPARE(f.player.calls, (QStringList{"setFileName(/music/three.au)", "play", "duration"}));
    QCOMPARE(f.form->Text1->text(), Three[2]);
    QCOMPARE(f.pauseState(), QString("enabled Pause"));
    // The length is not known before the file opened: the range stays until it comes.
    QCOMPARE(f.form->Slider1->maximum(), 10);
    // 215.5 rounds to 216. QTRY_COMPARE runs the event loop until the answer has arrived; a plain
    // comparison here would still see the 10 checked just above.
    QTRY_COMPARE(f.form->Slider1->maximum(), 216);
    QVERIFY(f.platform.messages.isEmpty());
}

// Entry 0 is selected at the start, so the gesture has to both move the selection to entry 1 and
// play it. The exact log shows that the track is started once, although the gesture holds two
// presses.
void TestPlayback::doubleClickSelectsThenPlays()
{
    Playlist f;
    f.select(0);
    QListWidget* list = f.form->List1;
    const QPoint second = list->visualItemRect(list->item(1)).center();
    // As the window system delivers it: press, release, press, double-click, release.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(f.player.calls, (QStringList{"setFileName(/music/two.wav)", "play", "duration"}));
    QVERIFY(f.form->CmdPause->isEnabled());
}

void TestPlayback::playWithNothingSelectedSaysSo_data()
{
    playStartsTheSelectedEntry_data();
}

// The path in Text1 must not be played, since it belongs to no selected entry. Play copies the
// empty selection over it and hands the player an empty name; the log ends there, so neither play
// nor duration is called.
void TestPlayback::playWithNothingSelectedSaysSo()
{
    QFETCH(QString, route);
    Playlist f;
    f.form->Text1->setText("/music/added.mp3");
    runRoute(*f.form, route);
    QVERIFY(f.form->Text1->text().isEmpty());
    QCOMPARE(f.player.calls, QStringList{"setFileName()"});
    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.platform.messages[0].text, NoFileToPlay);
    // This message has style 0, whereas the tests that pass on the player's own text expect style
    // 48.
    QCOMPARE(f.platform.messages[0].style, 0);
    QCOMPARE(f.platform.messages[0].title, QString("Error"));
    QCOMPARE(f.pauseState(), QString("disabled Pause"));
    QCOMPARE(f.form->Slider1->maximum(), 10);
}

// Halves go to the even neighbour: 215.5 and 216.5 both become 216, while 216.51 is past the half
// and becomes 217. A length of 0.4 is still valid and gives a range of 0. A length that does not
// fit an int, a negative one or NaN leaves the starting Max of 10 alone.
void TestPlayback::playRoundsTheDurationIntoSliderMax_data()
{
    QTest::addColumn<double>("duration");
    QTest::addColumn<int>("maximum");
    QTest::newRow("215.5 to the even 216") << 215.5 << 216;
    QTest::newRow("216.5 to the even 216") << 216.5 << 216;
    QTest::newRow("216.51 up") << 216.51 << 217;
    QTest::newRow("0.4 to 0") << 0.4 << 0;
    QTest::newRow("beyond 32 bits keeps 10") << 3e9 << 10;
    QTest::newRow("negative keeps 10") << -3.0 << 10;
    QTest::newRow("not a number keeps 10") << std::nan("") << 10;
}

void TestPlayback::playRoundsTheDurationIntoSliderMax()
{
    QFETCH(double, duration);
    QFETCH(int, maximum);
    Playlist f;
    f.player.reportedDuration = duration;
    f.select(0);
    runRoute(*f.form, "button:CmdPlay");
    // Waits for the player's answer, not for the expected Max. The rows that expect 10 would
    // otherwise pass at once, before the length had come in and could do any harm.
    QTRY_VERIFY(!f.player.isAnswerPending());
    QCOMPARE(f.form->Slider1->maximum(), maximum);
    QCOMPARE(f.form->Slider1->minimum(), 0);
    QVERIFY(f.form->CmdPause->isEnabled());
    QVERIFY(f.platform.messages.isEmpty());
}

// A refused file opens nothing, so it has no length to show.
void TestPlayback::playSkipsEachFailingStep_data()
{
    QTest::addColumn<QString>("failing"); // a call that throws; "refused": the file will not open
    QTest::addColumn<int>("maximum");
    QTest::newRow("file refused") << "refused" << 10;
    QTest::newRow("file name not taken") << "setFileName" << 10;
    // The one row with a new range: play throws, but the file did open and the length is still
    // asked for, so 216 arrives.
    QTest::newRow("play fails") << "play" << 216;
    QTest::newRow("duration unreadable") << "duration" << 10;
}

void TestPlayback::playSkipsEachFailingStep()
{
    QFETCH(QString, failing);
    QFETCH(int, maximum);
    Playlist f;
    f.player.reportedDuration = 216;
    // A refusal is set up per file with a reason and reaches the window as a late answer. The
    // other rows name a player call that throws when it is made.
    if (failing == "refused")
        f.player.refuse(Three[0], QStringLiteral("Cannot open \"%1\": not an audio file").arg(Three[0]));
    else
        f.player.failing.insert(failing);
    f.select(0);
    runRoute(*f.form, "button:CmdPlay");
    // The same three calls are expected in all rows. A throwing call is logged as well, and the
    // steps after it still run, so one failure does not end the command.
    QCOMPARE(f.player.calls, (QStringList{"setFileName(/music/one.mp3)", "play", "duration"}));
    QTRY_VERIFY(!f.player.isAnswerPending());
    QCOMPARE(f.form->Slider1->maximum(), maximum);
    QVERIFY(f.form->CmdPause->isEnabled());
    QCOMPARE(f.form->Text1->text(), Three[0]);
    // A Play by the user stays silent about these failures, including the reason given to refuse
    // above. The same refusal after the end of a track is told, see
    // refusedNextTrackIsToldOnlyAfterAnEnd.
    QVERIFY(f.platform.messages.isEmpty());
}

// The player has stopped and closed the file; its text is shown as it came,
// and the next Play tries again.
void TestPlayback::noSoundOutputIsToldAndPlayTriesAgain()
{
    Playlist f;
    f.player.reportedDuration = 216;
    // The markup shows up any escaping or stripping on the way, as the message is compared
    // character by character.
    f.player.noSoundOutputReason = QStringLiteral("No sound: <b>none</b>");
    f.select(0);
    runRoute(*f.form, "button:CmdPlay");
    // There is no "stop" in the log: the window does not have to stop the player, which reaches
    // the Stopped state by itself, as checked below.
    QCOMPARE(f.player.calls, (QStringList{"setFileName(/music/one.mp3)", "play", "duration"}));
    QTRY_COMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.platform.messages[0].text, QStringLiteral("No sound: <b>none</b>"));
    QCOMPARE(f.platform.messages[0].style, 48);
    QCOMPARE(f.platform.messages[0].title, QString("Error"));
    QCOMPARE(f.player.state(), MediaPlayer::State::Stopped);
    QVERIFY(!f.player.isClockRunning());
    QCOMPARE(f.form->List1->count(), 3);
    f.player.calls.clear();
    runRoute(*f.form, "button:CmdPlay");
    // The first two calls are enough to show that the file is handed over anew and started.
    QCOMPARE(f.player.calls.mid(0, 2), (QStringList{"setFileName(/music/one.mp3)", "play"}));
    // The count goes to 2, so the reason is told at each failing Play and not just the first time.
    QTRY_COMPARE(f.platform.messages.size(), 2);
}

// Each step is one of play:ROW, pause, stop; states lists "enabled|disabled caption"
// after each step, calls the player's log of the last step.
void TestPlayback::pauseButtonSequences_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<QStringList>("lastCalls");
    QTest::newRow("pause then resume")
        << QStringList{"play:0", "pause", "pause"}
        << QStringList{"enabled Pause", "enabled Resume", "enabled Pause"} << QStringList{"play"};
    // Stop disables the button but leaves the caption of the held state, and the next Play enables
    // it without resetting the caption. The button then reads Resume while a track plays, and
    // pressing it calls play, not pause: the caption decides which call is made.
    QTest::newRow("stop while held, then play: enabled and reads Resume")
        << QStringList{"play:0", "pause", "stop", "play:0", "pause"}
        << QStringList{"enabled Pause", "enabled Resume", "disabled Resume", "enabled Resume", "enabled Pause"}
        << QStringList{"play"};
    // Starting another entry keeps the caption as well, so the last press is a resume again and
    // logs "play".
    QTest::newRow("held, then another entry plays: still Resume")
        << QStringList{"play:0", "pause", "play:1", "pause"}
        << QStringList{"enabled Pause", "enabled Resume", "enabled Resume", "enabled Pause"}
        << QStringList{"play"};
    QTest::newRow("pause holds the player")
        << QStringList{"play:0", "pause"} << QStringList{"enabled Pause", "enabled Resume"}
        << QStringList{"pause"};
}

void TestPlayback::pauseButtonSequences()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, states);
    QFETCH(QStringList, lastCalls);
    Playlist f;
    QCOMPARE(f.pauseState(), QString("disabled Pause"));
    for (int i = 0; i < steps.size(); ++i) {
        // Emptied before each step, so that the comparison after the loop sees the calls of the
        // last step alone.
        f.player.calls.clear();
        const QString step = steps[i];
        if (step.startsWith("play:")) {
            // mid(5) cuts off the five characters of "play:", so "play:1" selects row 1.
            f.select(step.mid(5).toInt());
            QTest::mouseClick(f.form->CmdPlay, Qt::LeftButton);
        } else if (step == "pause") {
            QTest::mouseClick(f.form->CmdPause, Qt::LeftButton);
        } else {
            // Whatever is neither play:ROW nor pause ends here, so a misspelt step presses Stop.
            QTest::mouseClick(f.form->CmdStop, Qt::LeftButton);
        }
        // The list of states needs one entry per step, since it is read by the same index.
        // QVERIFY2 is used so that a failure names the step it came after.
        QVERIFY2(f.pauseState() == states[i], qPrintable(QString("after %1: %2").arg(step, f.pauseState())));
    }
    QCOMPARE(f.player.calls, lastCalls);
}

void TestPlayback::pauseDoesNothingWithoutACurrentFile_data()
{
    QTest::addColumn<QString>("emptiedBy");
    QTest::newRow("playing entry removed") << "CmdRem";
    QTest::newRow("all entries removed") << "CmdClear";
}

// Once the playing entry is gone from the list, the button stays enabled but pressing it neither
// calls the player nor changes the caption. Text1 is what it goes by, as the second half shows.
void TestPlayback::pauseDoesNothingWithoutACurrentFile()
{
    QFETCH(QString, emptiedBy);
    Playlist f;
    f.select(1);
    QTest::mouseClick(f.form->CmdPlay, Qt::LeftButton);
    QTest::mouseClick(f.named<QPushButton>(emptiedBy), Qt::LeftButton);
    f.player.calls.clear();
    QTest::mouseClick(f.form->CmdPause, Qt::LeftButton);
    QVERIFY(f.player.calls.isEmpty());
    QCOMPARE(f.pauseState(), QString("enabled Pause"));
    // Filling Text1 again brings the button back to life.
    f.form->List1->addItem("/music/four.mp3");
    // The new entry is the last one, but its row depends on the data row: 2 after one of three
    // entries was removed, 0 after the list was cleared.
    f.select(f.form->List1->count() - 1);
    QTest::mouseClick(f.form->CmdPause, Qt::LeftButton);
    QCOMPARE(f.player.calls, QStringList{"pause"});
}

void TestPlayback::stopResetsTheWindowButKeepsTheSelection_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("CmdStop") << "button:CmdStop";
    QTest::newRow("Ctrl+S") << "key:Ctrl+S";
    QTest::newRow("menu Stop") << "menu:mnustop";
}

void TestPlayback::stopResetsTheWindowButKeepsTheSelection()
{
    QFETCH(QString, route);
    Playlist f;
    f.player.reportedDuration = 200;
    f.select(1);
    QTest::mouseClick(f.form->CmdPlay, Qt::LeftButton);
    // The range has to be there before the tick below, because with the starting Max of 10 the
    // slider would stop at 10 instead of showing 42.
    QTRY_COMPARE(f.form->Slider1->maximum(), 200);
    f.player.reportedPosition = 42;
    // The tick's handler is called directly, so the test need not wait for the timer.
    f.form->Timer1_Timer();
    QCOMPARE(f.form->Slider1->value(), 42);
    f.player.calls.clear();
    runRoute(*f.form, route);
    // The single entry also shows that putting the slider back to 0 does not seek.
    QCOMPARE(f.player.calls, QStringList{"stop"});
    QCOMPARE(f.form->Slider1->value(), 0);
    // Stop resets the value but not the range, which stays that of the last track.
    QCOMPARE(f.form->Slider1->maximum(), 200);
    QVERIFY(f.form->Text1->text().isEmpty());
    QCOMPARE(f.pauseState(), QString("disabled Pause"));
    QCOMPARE(f.form->List1->currentRow(), 1);
    f.player.calls.clear();
    QTest::mouseClick(f.form->CmdPlay, Qt::LeftButton);
    // Stop has emptied Text1, yet Play finds the file again, because it takes the path from the
    // selection that was kept.
    QCOMPARE(f.player.calls.value(0), QString("setFileName(/music/two.wav)"));
    QCOMPARE(f.form->Text1->text(), Three[1]);
}

void TestPlayback::failingPlayerCallIsToldAndTheCommandCompletes_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("stateAfter");
    // The window changes as if the call had worked: the caption turns to Resume although the hold
    // failed, and the stop row disables the button all the same.
    QTest::newRow("pause") << "pause" << "CmdPause" << "enabled Resume";
    QTest::newRow("stop") << "stop" << "CmdStop" << "disabled Pause";
}

void TestPlayback::failingPlayerCallIsToldAndTheCommandCompletes()
{
    QFETCH(QString, failing);
    QFETCH(QString, button);
    QFETCH(QString, stateAfter);
    Playlist f;
    f.select(0);
    QTest::mouseClick(f.form->CmdPlay, Qt::LeftButton);
    // Set after the Play above, so that the failure hits the command under test and not its
    // preparation.
    f.player.failing.insert(failing);
    QTest::mouseClick(f.named<QPushButton>(button), Qt::LeftButton);
    QCOMPARE(f.pauseState(), stateAfter);
    QCOMPARE(f.platform.messages.size(), 1);
    QVERIFY2(f.platform.messages[0].text.contains(failing + " failed"), qPrintable(f.platform.messages[0].text));
    QCOMPARE(f.platform.messages[0].title, QString("Error"));
    QVERIFY(f.form->isVisible());
    // Resuming after a failed hold fails the same way and still turns the caption back.
    if (failing == "pause") {
        // Assigning replaces the whole set: pause works again and play alone fails, which is the
        // call a press on Resume makes.
        f.player.failing = {"play"};
        QTest::mouseClick(f.form->CmdPause, Qt::LeftButton);
        QCOMPARE(f.pauseState(), QString("enabled Pause"));
        QCOMPARE(f.platform.messages.size(), 2);
        QVERIFY(f.platform.messages[1].text.contains("play failed"));
    }
}

// The arithmetic case by case is in test_player_rules; these rows show the wiring.
void TestPlayback::tickShowsThePosition_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<int>("sliderMax");
    QTest::addColumn<int>("sliderValue");
    QTest::addColumn<QString>("text");
    // 65 seconds are 1 minute and 5 seconds; the seconds are not padded with a zero.
    QTest::newRow("65") << 65.0 << 100 << 65 << "1:5";
    // The slider is held at its Max of 10, while the text still gives the full position.
    QTest::newRow("beyond Max: slider at Max") << 65.0 << 10 << 10 << "1:5";
    // Slider and text treat the fraction differently. The slider rounds the half to the even
    // 32768, whereas the text drops it: 546 times 60 is 32760, and the 7 makes 32767.
    QTest::newRow("32767.5: largest whole seconds") << 32767.5 << 40000 << 32768 << "546:7";
    QTest::newRow("not a number") << std::nan("") << 10 << 0 << "0:0";
}

void TestPlayback::tickShowsThePosition()
{
    QFETCH(double, position);
    QFETCH(int, sliderMax);
    QFETCH(int, sliderValue);
    QFETCH(QString, text);
    Form1Fixture f;
    f.form->Slider1->setMaximum(sliderMax);
    f.player.reportedPosition = position;
    f.form->Timer1_Timer();
    QCOMPARE(f.form->Slider1->value(), sliderValue);
    QCOMPARE(f.form->TxtTime->text(), text);
    QVERIFY(f.platform.messages.isEmpty());
    // The timer itself shows the same when woken.
    f.form->TxtTime->clear();
    f.form->Timer1->wakeNow();
    QTRY_COMPARE(f.form->TxtTime->text(), text);
}

// A position that cannot be read leaves slider and text at the last known one, and no message is
// shown, since the timer would repeat it at its next tick.
void TestPlayback::tickKeepsTheDisplayWhenThePlayerCannotTell()
{
    Form1Fixture f;
    f.player.reportedPosition = 7;
    f.form->Timer1_Timer();
    f.player.failing.insert("currentPosition");
    f.form->Timer1_Timer();
    QTest::qWait(50); // the timer ticks on as well
    QCOMPARE(f.form->Slider1->value(), 7);
    QCOMPARE(f.form->TxtTime->text(), QString("0:7"));
    QVERIFY(f.platform.messages.isEmpty());
}

// From 0, an arrow key moves by 1 and a page key by 5. The last row is what keeps the tick
// harmless: it moves the slider by code, and if that counted as a user's move, showing the
// position would itself seek.
void TestPlayback::userMovesSeekOncePerValue_data()
{
    QTest::addColumn<QString>("move");
    QTest::addColumn<QStringList>("seeks");
    QTest::newRow("drag to 30") << "drag" << QStringList{"setCurrentPosition(30)"};
    QTest::newRow("arrow key") << "Right" << QStringList{"setCurrentPosition(1)"};
    QTest::newRow("page key") << "PageUp" << QStringList{"setCurrentPosition(5)"};
    QTest::newRow("code sets the value") << "code" << QStringList{};
}

void TestPlayback::userMovesSeekOncePerValue()
{
    QFETCH(QString, move);
    QFETCH(QStringList, seeks);
    Form1Fixture f;
    // With its signals blocked the timer cannot tick, so nothing puts the slider back at the
    // player's place while the move is made.
    f.form->Timer1->blockSignals(true);
    f.form->Slider1->setMaximum(100);
    f.player.calls.clear();
    FormsSlider* slider = f.form->Slider1;
    slider->setFocus();
    // The move itself seeks; letting go of the slider at the same value must not do so a second
    // time.
    if (move == "drag") {
        slider->setSliderDown(true);
        slider->setSliderPosition(30);
        slider->setSliderDown(false);
    } else if (move == "Right") {
        QTest::keyClick(slider, Qt::Key_Right);
    } else if (move == "PageUp") {
        QTest::keyClick(slider, Qt::Key_PageUp);
    } else {
        // The same value as in the drag, so that the two rows differ only in who moves the slider.
        slider->setValue(30);
    }
    QCOMPARE(f.player.calls, seeks);
}

// While the user drags, each tick puts the slider back at the player's place;
// every move still seeks exactly once, and nothing piles up.
void TestPlayback::dragStormAgainstTheTickSeeksOncePerMove()
{
    Form1Fixture f;
    // Large enough for all 250 moves; with a smaller Max the later ones would be cut off and no
    // longer match the expected seeks.
    f.form->Slider1->setMaximum(300);
    FormsSlider* slider = f.form->Slider1;
    f.player.calls.clear();
    slider->setSliderDown(true);
    QStringList expected;
    for (int second = 1; second <= 250; ++second) {
        slider->setSliderPosition(second);
        expected << QString("setCurrentPosition(%1)").arg(second);
        // The lag makes the tick put the slider one behind the hand: at second 250 the position is
        // 249.4, shown as 249. The next move is therefore a real change of value.
        f.player.reportedPosition = second - 0.6; // the player lags behind the hand
        f.form->Timer1_Timer();
    }
    slider->setSliderDown(false);
    // Exactly 250 seeks and nothing else, although the tick ran just as often: neither its reading
    // of the position nor its setting of the slider shows in the log.
    QCOMPARE(f.player.calls, expected);
    QCOMPARE(slider->value(), 249);
}

void TestPlayback::failingSeekIsTold()
{
    Form1Fixture f;
    f.player.failing.insert("setCurrentPosition");
    f.form->Slider1->setFocus();
    QTest::keyClick(f.form->Slider1, Qt::Key_PageUp);
    QCOMPARE(f.platform.messages.size(), 1);
    // The page key goes from 0 to 5, so the message names the position asked for in the same form
    // as TxtTime. The rest of its wording is left open.
    QVERIFY(f.platform.messages[0].text.contains("0:5"));
    QVERIFY(f.platform.messages[0].text.contains("setCurrentPosition failed"));
    QCOMPARE(f.platform.messages[0].title, QString("Error"));
}

void TestPlayback::countedLengthMovesTheRange_data()
{
    QTest::addColumn<double>("counted");
    QTest::addColumn<bool>("dragging");
    QTest::addColumn<bool>("durationFails");
    QTest::addColumn<int>("maxMeanwhile"); // before a drag in progress ends
    QTest::addColumn<int>("maxAfter");
    // The guess gave 600 s; the slider stands at 400.
    QTest::newRow("longer") << 3600.4 << false << false << 3600 << 3600;
    QTest::newRow("shorter") << 450.6 << false << false << 451 << 451;
    // The new length is held back while the slider is down, so Max is still 600 during the drag.
    // After the release it becomes 300, and the value of 400 is brought down to 300 with it.
    QTest::newRow("while dragging: after the release") << 300.0 << true << false << 600 << 300;
    QTest::newRow("player cannot tell: the range stays") << 300.0 << false << true << 600 << 600;
}

// A length the player counts after the file opened becomes the slider's Max;
// a drag keeps its value and goes on until released.
void TestPlayback::countedLengthMovesTheRange()
{
    QFETCH(double, counted);
    QFETCH(bool, dragging);
    QFETCH(bool, durationFails);
    QFETCH(int, maxMeanwhile);
    QFETCH(int, maxAfter);
    Playlist f;
    f.player.reportedDuration = 600;
    f.select(0);
    runRoute(*f.form, "button:CmdPlay");
    QTRY_COMPARE(f.form->Slider1->maximum(), 600);
    f.player.calls.clear();
    FormsSlider* slider = f.form->Slider1;
    // Only one row holds the slider down. The setSliderPosition below counts as a user's move
    // either way, so all rows expect the one seek to 400; setValue would have caused none.
    slider->setSliderDown(dragging);
    slider->setSliderPosition(400);
    if (durationFails)
        f.player.failing.insert("duration");
    f.player.countDuration(counted);
    // Read without running the event loop, so outside a drag the range has to follow within
    // countDuration itself.
    QCOMPARE(slider->maximum(), maxMeanwhile);
    QCOMPARE(slider->value(), 400);
    QCOMPARE(slider->isSliderDown(), dragging);
    slider->setSliderDown(false);
    QCoreApplication::processEvents();
    QCOMPARE(slider->maximum(), maxAfter);
    // In the drag row this is min(400, 300), so 300; elsewhere it stays 400. That correction comes
    // from the range and not from the user, so it must not appear among the seeks below.
    QCOMPARE(slider->value(), std::min(400, maxAfter));
    // The user's own seek, and nothing else.
    QCOMPARE(f.player.calls.filter("setCurrentPosition"), QStringList{"setCurrentPosition(400)"});
    QVERIFY(f.platform.messages.isEmpty());
}

void TestPlayback::moveBeforeTheLengthSeeksToItsShare_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("seeks");
    QTest::addColumn<int>("value");
    // All moves go to 5 in a range of 0 to 10, which is half; half of 300 seconds is 150. A seek
    // to 5 would be the plain slider value taken for seconds.
    QTest::newRow("dragged and let go before the length") << "drag" << QStringList{"setCurrentPosition(150)"} << 150;
    QTest::newRow("the length comes during the drag") << "hold" << QStringList{"setCurrentPosition(150)"} << 150;
    QTest::newRow("a key") << "PageUp" << QStringList{"setCurrentPosition(150)"} << 150;
    // Stop drops the chosen share, so no seek follows and the slider stays at 0. The range still
    // becomes 300 when the length arrives.
    QTest::newRow("stopped before the length") << "stop" << QStringList{} << 0;
}

// Until the length is known the range is the one before (0 to 10 here): the
// share of it the user chose is sought once the 300 s of the track are known.
void TestPlayback::moveBeforeTheLengthSeeksToItsShare()
{
    QFETCH(QString, how);
    QFETCH(QStringList, seeks);
    QFETCH(int, value);
    Playlist f;
    f.player.reportedDuration = 300;
    f.select(0);
    runRoute(*f.form, "button:CmdPlay");
    f.player.calls.clear();
    FormsSlider* slider = f.form->Slider1;
    QCOMPARE(slider->maximum(), 10);
    if (how == "PageUp") {
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_PageUp);
    } else {
        slider->setSliderDown(true);
        slider->setSliderPosition(5);
        if (how == "hold") {
            // Here the answer comes while the slider is held. The range must not change under the
            // hand, so it is still 10 afterwards, and release is what applies the length and the
            // share.
            QTRY_VERIFY(!f.player.isAnswerPending());
            QCOMPARE(slider->maximum(), 10);
        }
        slider->setSliderDown(false);
        if (how == "stop")
            runRoute(*f.form, "button:CmdStop");
    }
    QTRY_COMPARE(slider->maximum(), 300);
    // Filtered, because the log of the stop row also holds the call made by Stop.
    QCOMPARE(f.player.calls.filter("setCurrentPosition"), seeks);
    QCOMPARE(slider->value(), value);
}

void TestPlayback::randomPlaysThePickedEntry_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("selectedBefore");
    QTest::addColumn<float>("r");
    QTest::addColumn<int>("picked");
    // The largest float below 1. Three times this is just under 3, so the pick is row 2; a result
    // rounded up to 3 would be past the last entry.
    const float justBelowOne = std::nextafter(1.0f, 0.0f);
    // The pick is the whole part of n times r: 3 times 0.5 is 1.5, which gives row 1.
    QTest::newRow("n 3, r 0.5") << Three << -1 << 0.5f << 1;
    QTest::newRow("n 3, r just below 1: the last, never past it") << Three << -1 << justBelowOne << 2;
    QTest::newRow("n 3, r 0") << Three << 2 << 0.0f << 0;
    QTest::newRow("the entry that just ended can come again") << Three << 1 << 0.5f << 1;
    QTest::newRow("one entry replays") << QStringList{"/music/only.mp3"} << 0 << 0.9f << 0;
}

void TestPlayback::randomPlaysThePickedEntry()
{
    QFETCH(QStringList, entries);
    QFETCH(int, selectedBefore);
    QFETCH(float, r);
    QFETCH(int, picked);
    Playlist f(entries);
    f.select(selectedBefore);
    f.form->OptRND->setChecked(true);
    // Differs from both the starting 10 and the expected 120, so the comparison below shows that
    // the range was really set from the 120.5 seconds, whose half goes to the even 120.
    f.form->Slider1->setMaximum(50);
    f.player.reportedDuration = 120.5;
    f.platform.randomNumbers = {r};
    f.endTrack();
    QCOMPARE(f.form->List1->currentRow(), picked);
    QCOMPARE(f.form->Text1->text(), entries[picked]);
    QCOMPARE(f.player.calls, (QStringList{"setFileName(" + entries[picked] + ")", "play", "duration"}));
    QTRY_COMPARE(f.form->Slider1->maximum(), 120);
    QVERIFY(f.form->CmdPause->isEnabled());
    QVERIFY(f.platform.messages.isEmpty());
}

void TestPlayback::randomReseedsFromTheClockAtEveryEnd()
{
    Playlist f;
    f.form->OptRND->setChecked(true);
    f.platform.clock = 45296.25;
    f.endTrack();
    f.platform.clock = 45300.75;
    f.endTrack();
    // One seed per end, taken from the clock at that moment. The times end in quarters, which a
    // float holds exactly at this size, so they can be compared without a tolerance.
    QCOMPARE(f.platform.seeds, (QList<float>{45296.25f, 45300.75f}));
}

// Text1 written since the entry was selected (here by adding a file) must not
// be what plays when Random picks that same entry.
void TestPlayback::randomRunsTheSelectionRuleForTheSelectedEntry()
{
    Playlist f;
    f.select(0);
    f.form->Text1->setText("/music/added.mp3");
    f.form->OptRND->setChecked(true);
    // 3 times 0.1 is 0.3, so row 0 is picked, which is already selected. Setting the same row
    // again gives no change signal in Qt, so a rule hung on that signal alone would leave the
    // added path in Text1.
    f.platform.randomNumbers = {0.1f};
    f.endTrack();
    QCOMPARE(f.player.calls.value(0), QString("setFileName(/music/one.mp3)"));
}

// With one entry, row 0 is picked whatever the random number. Its path is empty, so the end goes
// the same way as Play with nothing selected: an empty name to the player, the message, and no
// play. The entry is selected nevertheless.
void TestPlayback::randomOnAnEmptyEntryReportsNoFile()
{
    Playlist f(QStringList{""});
    f.form->OptRND->setChecked(true);
    f.endTrack();
    QCOMPARE(f.player.calls, QStringList{"setFileName()"});
    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.platform.messages[0].text, NoFileToPlay);
    QCOMPARE(f.platform.messages[0].style, 0);
    QCOMPARE(f.platform.messages[0].title, QString("Error"));
    QCOMPARE(f.form->List1->currentRow(), 0);
    QVERIFY(!f.form->CmdPause->isEnabled());
}

void TestPlayback::resumePlaysTheNextEntry_data()
{
    QTest::addColumn<int>("selectedBefore");
    QTest::addColumn<int>("next");
    // The next row is the current one plus 1, so -1 for nothing selected leads to row 0 without a
    // case of its own.
    QTest::newRow("nothing selected: the first") << -1 << 0;
    QTest::newRow("from the first") << 0 << 1;
    QTest::newRow("from the middle to the last") << 1 << 2;
}

void TestPlayback::resumePlaysTheNextEntry()
{
    QFETCH(int, selectedBefore);
    QFETCH(int, next);
    Playlist f;
    f.select(selectedBefore);
    f.form->OptRes->setChecked(true);
    f.form->Slider1->setMaximum(77);
    f.player.reportedDuration = 300;
    f.endTrack();
    QCOMPARE(f.form->List1->currentRow(), next);
    QVERIFY(f.form->List1->item(next)->isSelected());
    QCOMPARE(f.form->Text1->text(), Three[next]);
    QCOMPARE(f.player.calls, (QStringList{"setFileName(" + Three[next] + ")", "play", "duration"}));
    QVERIFY(f.form->CmdPause->isEnabled());
    // The range is the length of the track that plays, once it is known.
    QTRY_COMPARE(f.form->Slider1->maximum(), 300);
}

// Each of these ends in the same single stop. Resume does not wrap round to the first entry after
// the last, and both modes must cope with an empty list, where there is no row to go to.
void TestPlayback::nothingToGoOnWithStopsAndLeavesTheWindow_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("selected");
    QTest::newRow("None") << "OptNON" << Three << 1;
    QTest::newRow("Resume past the last entry") << "OptRes" << Three << 2;
    QTest::newRow("Resume on an empty list") << "OptRes" << QStringList{} << -1;
    QTest::newRow("Random on an empty list") << "OptRND" << QStringList{} << -1;
}

void TestPlayback::nothingToGoOnWithStopsAndLeavesTheWindow()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, entries);
    QFETCH(int, selected);
    Playlist f(entries);
    f.named<QRadioButton>(mode)->setChecked(true);
    f.select(selected);
    // The range comes before the value, because a value of 33 would be cut to the Max in force.
    f.form->Slider1->setMaximum(90);
    f.form->Slider1->setValue(33);
    // Written after the selection, which would otherwise overwrite it. It differs from all
    // entries, so any run of the selection rule would show.
    f.form->Text1->setText("/music/playing.mp3");
    f.form->CmdPause->setEnabled(true);
    // A tick would replace the 33 by the player's position.
    f.form->Timer1->blockSignals(true);
    f.endTrack();
    // Unlike the Stop command, the end of playback stops the player but resets nothing: the checks
    // below find the path, the slider and the enabled button as they were.
    QCOMPARE(f.player.calls, QStringList{"stop"});
    QCOMPARE(f.form->List1->currentRow(), selected);
    QCOMPARE(f.form->List1->count(), entries.size());
    QCOMPARE(f.form->Text1->text(), QString("/music/playing.mp3"));
    QCOMPARE(f.form->Slider1->value(), 33);
    QCOMPARE(f.form->Slider1->maximum(), 90);
    QVERIFY(f.form->CmdPause->isEnabled());
    QVERIFY(f.platform.messages.isEmpty());
}

// The mode is changed after the track has started. With the new mode 3 times 0.7 is 2.1, so row 2
// plays; a mode remembered from the start would have been None and ended in a stop.
void TestPlayback::playModeIsReadWhenTheTrackEnds()
{
    Playlist f;
    f.select(0);
    QTest::mouseClick(f.form->CmdPlay, Qt::LeftButton);
    QTest::mouseClick(f.form->OptRND, Qt::LeftButton);
    QVERIFY(f.form->OptRND->isChecked() && !f.form->OptNON->isChecked());
    f.platform.randomNumbers = {0.7f};
    f.endTrack();
    QCOMPARE(f.form->List1->currentRow(), 2);
    QVERIFY(!f.player.calls.contains("stop"));
}

// A player that cannot take the next file at all, as against one that will not open it.
void TestPlayback::endOfTrackFailureIsToldAndTheEntryStaysSelected()
{
    Playlist f;
    f.select(0);
    f.form->OptRes->setChecked(true);
    f.player.failing.insert("setFileName");
    f.endTrack();
    QCOMPARE(f.platform.messages.size(), 1);
    QVERIFY(f.platform.messages[0].text.contains("setFileName failed"));
    QCOMPARE(f.platform.messages[0].title, QString("Error"));
    QCOMPARE(f.form->List1->currentRow(), 1);
    QCOMPARE(f.form->Text1->text(), Three[1]);
    // After an end a throwing setFileName breaks off the start, whereas the user's Play goes on to
    // play and duration. The selection had already moved to entry 1 by then and is not taken back.
    QVERIFY(!f.player.calls.contains("play"));
}

void TestPlayback::refusedNextTrackIsToldOnlyAfterAnEnd_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("before"); // what the user does before the player answers
    QTest::addColumn<bool>("told");
    QTest::newRow("Resume") << "OptRes" << "" << true;
    // The random number 0.5 picks row 1 of three, which is also the entry after row 0, so both
    // modes arrive at the refused file.
    QTest::newRow("Random") << "OptRND" << "" << true;
    QTest::newRow("Stop before the answer") << "OptRes" << "CmdStop" << false;
    QTest::newRow("Play of the entry: its own rule") << "OptRes" << "CmdPlay" << false;
}

// The player's answer comes after the end's handler returned: only a file the
// end started is told, with the player's reason, which names it.
void TestPlayback::refusedNextTrackIsToldOnlyAfterAnEnd()
{
    QFETCH(QString, mode);
    QFETCH(QString, before);
    QFETCH(bool, told);
    Playlist f;
    const QString reason = QStringLiteral("Cannot open \"%1\": not an audio file").arg(Three[1]);
    f.player.refuse(Three[1], reason);
    f.player.reportedDuration = 200;
    f.select(0);
    runRoute(*f.form, "button:CmdPlay");
    // The first track has to be open and its length shown, so that the check for 200 below proves
    // that the refused file left the range alone.
    QTRY_COMPARE(f.form->Slider1->maximum(), 200);
    f.named<QRadioButton>(mode)->setChecked(true);
    f.platform.randomNumbers = {0.5f};
    f.endTrack();
    // This has to stand between the end and the wait below, which is what lets the player's answer
    // in. Stop or Play at this point takes the place of the start made by the end, so the refusal
    // is no longer told.
    if (!before.isEmpty())
        runRoute(*f.form, "button:" + before);
    QTRY_VERIFY(!f.player.isAnswerPending());
    QVERIFY(f.player.fileName().isEmpty());
    QCOMPARE(f.form->List1->currentRow(), 1);
    QCOMPARE(f.form->Slider1->maximum(), 200);
    if (!told) {
        QVERIFY(f.platform.messages.isEmpty());
        return;
    }
    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.platform.messages[0].text, "Could not play the next track: " + reason);
    QCOMPARE(f.platform.messages[0].style, 48);
    QCOMPARE(f.platform.messages[0].title, QString("Error"));
    QCOMPARE(f.form->Text1->text(), Three[1]);
    // Told once: the user's own Play of it afterwards is silent.
    runRoute(*f.form, "button:CmdPlay");
    // The second answer must be in before the messages are counted again, or the unchanged count
    // would prove nothing.
    QTRY_VERIFY(!f.player.isAnswerPending());
    QCOMPARE(f.platform.messages.size(), 1);
}

// The player's own words, unchanged; nothing in the window moves, and the
// next command works on the same entry.
void TestPlayback::playbackErrorIsToldAsItCameAndTheWindowCarriesOn()
{
    Playlist f;
    f.player.reportedDuration = 200;
    f.select(1);
    runRoute(*f.form, "button:CmdPlay");
    // 3 fits the starting range as well as the 200 to come, so it does not matter whether the
    // length has arrived yet.
    f.form->Slider1->setValue(3);
    f.form->Timer1->blockSignals(true);
    f.player.calls.clear();
    const QString error = QStringLiteral("<b>Internal data stream error.</b> & more");
    emit f.player.PlaybackError(error);
    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.platform.messages[0].text, error);
    QCOMPARE(f.platform.messages[0].style, 48);
    QCOMPARE(f.platform.messages[0].title, QString("Error"));
    // The window only passes the error on; it neither stops the player nor tries the track again.
    QVERIFY(f.player.calls.isEmpty());
    QCOMPARE(f.form->List1->currentRow(), 1);
    QCOMPARE(f.form->Text1->text(), Three[1]);
    QCOMPARE(f.form->Slider1->value(), 3);
    QCOMPARE(f.pauseState(), QString("enabled Pause"));
    QVERIFY(f.form->isVisible());
    // The button still works after the error: its caption was left at Pause, so this press calls
    // pause and turns it to Resume.
    runRoute(*f.form, "button:CmdPause");
    QCOMPARE(f.player.calls, QStringList{"pause"});
    QCOMPARE(f.pauseState(), QString("enabled Resume"));
}

// Supplies main with a QApplication, which the widgets need. As the Q_OBJECT class is defined in
// this .cpp, the generated .moc has to be included below, after the class.
QTEST_MAIN(TestPlayback)
#include "test_playback.moc"
