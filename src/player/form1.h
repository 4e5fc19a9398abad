#pragma once

#include <QMainWindow>
#include <QString>

#include "platform/reads_in_turn.h"
#include "platform/registry.h"
#include "player/media_player.h"

#include <optional>
#include <exception>

class QAction;
class QCheckBox;
class QFocusEvent;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMouseEvent;
class QPushButton;
class QRadioButton;
class FormsSlider;
class FormsTextBox;
class FormsTimer;
class MediaPlayer;
class PlatformServices;
class Registry;

// The main window. It owns all run-time state in its controls. Its members are
// defined in form1_<concern>.cpp in the folder of their subsystem; each section
// below names its file.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    Form1(MediaPlayer& player, PlatformServices& platform, Registry& registry,
          QWidget* parent = nullptr);
    // player/form1_routing.cpp
    ~Form1() override;

    // Controls, by their design names. Owned by the window; built in player/form1_design.cpp.
    QWidget* surface = nullptr; // the client area below the menu bar
    QRadioButton* OptNON = nullptr;
    QRadioButton* OptRes = nullptr;
    QRadioButton* OptRND = nullptr;
    QPushButton* CmdOnTop = nullptr;
    QPushButton* CmdSysinfo = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    FormsTextBox* TxtTime = nullptr;
    QPushButton* CmdAbout = nullptr;
    QPushButton* Cmdvol = nullptr;
    QPushButton* Command1 = nullptr;
    FormsTimer* Timer1 = nullptr;
    QPushButton* CmdStop = nullptr;
    QPushButton* CmdPause = nullptr;
    QPushButton* CmdPlay = nullptr;
    FormsSlider* Slider1 = nullptr;
    QListWidget* List1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QCheckBox* Check3 = nullptr;
    MediaPlayer& MediaPlayer1;
    // In Frame1 ("Options")
    QPushButton* CmdMute = nullptr;
    FormsSlider* Slider3 = nullptr;
    FormsSlider* Slider2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label = nullptr;
    QLabel* Label2 = nullptr;
    // In Frame2 ("PlayList")
    QPushButton* CmdSaveList = nullptr;
    QPushButton* CmdLoadList = nullptr;
    QPushButton* CmdClear = nullptr;
    QPushButton* CmdRem = nullptr;
    QPushButton* CmdAdd = nullptr;

    // Menus, by their design names; built in player/form1_design.cpp.
    QMenu* addmenu = nullptr;
    QMenu* mnufile = nullptr;
    QMenu* mnuoptions = nullptr;
    QAction* mnuaddfile = nullptr;
    QAction* mnuAdddir = nullptr;
    QAction* mnuAbout = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuplay = nullptr;
    QAction* mnustop = nullptr;
    QAction* mnuaddfile2 = nullptr;
    QAction* mnuAdddir2 = nullptr;
    QAction* mnuRemove = nullptr;
    QAction* mnuRemall = nullptr;
    QAction* mnuMute = nullptr;
    QAction* mnuVolume = nullptr;
    QAction* mnumini = nullptr;
    QAction* mnuOnTop = nullptr;
    QAction* mnuLoadList = nullptr;
    QAction* mnuSavelist = nullptr;

    PlatformServices& platform() { return platform_; }
    // The selected entry of List1, -1 when none is: player/form1_playback.cpp
    int selectedRow() const;

    // Public procedures of the window.
    // utilities/form1_system_info.cpp
    bool GetKeyValue(winreg::Hkey& KeyRoot, QString& KeyName, QString& SubKeyRef, QString& KeyVal);
    void StartSysInfo();
    // utilities/form1_keep_on_top.cpp
    void AlwaysOnTop(QWidget& Form1, bool& SetOnTop);
    // player/form1_audio_controls.cpp: a volume set from outside the window (the media keys)
    void setPlayerVolume(int hundredthsOfDb);

signals:
    // A level of the player (volume, balance, mute) was changed, through the
    // window or outside it, and the window shows it: player/form1_audio_controls.cpp
    void levelsChanged();
    // Exit ends the process at once, just after this: player/form1_lifecycle.cpp
    void aboutToExit();

public:
    // Files from outside the window (its command line, a second start, a drop,
    // the media keys): playlist/form1_incoming_files.cpp. Names are absolute.
    enum class IncomingPlay { None, First };
    void addFromOutside(const QStringList& absoluteNames, IncomingPlay play);
    // A folder, playlist file or file of the player's types, added and played
    // as from the command line; a name that is none of those when its turn
    // comes is left out unsaid, its caller told.
    void openFromOutside(const QString& absoluteName);
    // Files handed in, or a playlist file chosen, are still read, or a list
    // saved is still written, or one waits its turn.
    bool isReadingFiles() const;
    // On the way out, once the window is hidden: the lists saved so far are
    // written, waited for a bounded while: playlist/form1_playlist_files.cpp
    void finishSaves();

    // Handlers, named after the control and the event.
    // The window itself: player/form1_lifecycle.cpp
    void Form_Load();
    void Command1_Click();
    void mnuExit_Click();
    // Playback: player/form1_playback.cpp
    void List1_Click();
    void CmdPlay_Click();
    void List1_DblClick();
    void CmdPause_Click();
    void CmdStop_Click();
    // Position: player/form1_position.cpp
    void Timer1_Timer();
    void Slider1_Scroll();
    void MediaPlayer1_DurationChanged();
    // End of track and playback failures: player/form1_end_of_track.cpp
    void MediaPlayer1_EndOfStream(int Result);
    void MediaPlayer1_NextFileWanted();
    void MediaPlayer1_OpenRefused(const QString& reason);
    void MediaPlayer1_PlaybackError(const QString& message);
    void MediaPlayer1_NoSoundOutput(const QString& reason);
    // Audio controls: player/form1_audio_controls.cpp
    void Slider3_Scroll();
    void Slider2_Scroll();
    void CmdMute_Click();
    void Cmdvol_Click();
    void MediaPlayer1_VolumeChangedOutside(int hundredthsOfDb);
    void MediaPlayer1_MuteChangedOutside(bool on);
    // Playlist editing: playlist/form1_playlist_editing.cpp
    void CmdAdd_MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y);
    void mnuaddfile_Click(int Index);
    void mnuAdddir_Click(int Index);
    void mnuaddfile2_Click();
    void mnuAdddir2_Click();
    void CmdRem_Click();
    void CmdClear_Click();
    // Playlist files: playlist/form1_playlist_files.cpp
    void CmdLoadList_Click();
    void CmdSaveList_Click();
    // Files dropped on the playlist: playlist/form1_incoming_files.cpp
    void List1_OLEDragDrop(const QStringList& uris);
    // Utilities: utilities/form1_keep_on_top.cpp, form1_system_info.cpp, form1_about.cpp
    void CmdOnTop_Click();
    void CmdSysinfo_Click();
    void CmdAbout_Click();

    // The guard around every handler: defined here, its message in player/form1_routing.cpp.
    // A failure that escapes a handler is shown to the user; the program goes on.
    template <typename Handler>
    void guarded(Handler&& handler) noexcept
    {
        try {
            handler();
        } catch (const MediaPlayerError& error) {
            reportUnexpected(error.message());
        } catch (const std::exception& error) {
            reportUnexpected(QString::fromLocal8Bit(error.what()));
        } catch (...) {
            reportUnexpected(QStringLiteral("unknown error"));
        }
    }

    // A slot that runs owner's handler inside the guard, with the signal's
    // arguments or, when given, fixed ones (the index of a menu item).
    template <typename Owner, typename... Args, typename... Fixed>
    auto guardedSlot(Owner* owner, void (Owner::*handler)(Args...), Fixed... fixed)
    {
        if constexpr (sizeof...(Fixed) == 0)
            return [this, owner, handler](Args... args) { guarded([&] { (owner->*handler)(args...); }); };
        else
            return [this, owner, handler, fixed...] { guarded([&] { (owner->*handler)(fixed...); }); };
    }

protected:
    // player/form1_routing.cpp
    bool eventFilter(QObject* watched, QEvent* event) override;
    // player/form1_lifecycle.cpp
    bool event(QEvent* event) override;

private:
    // Building the window: player/form1_design.cpp
    void createControls();
    void createOptionsFrame();
    void createPlaylistFrame();
    void createMenus();
    void applyStackingOrder();
    void applyTabOrder();
    // Routing: player/form1_routing.cpp
    void routeEvents();
    void routeNextFileOffers();
    void routeMenus();
    // The event filter's concerns.
    bool isMenuShortcutOverWindow(QObject* watched, const QKeyEvent& event) const;
    void focusCheckedOption(QObject* watched, const QFocusEvent& event);
    void routeCmdAddRelease(const QMouseEvent& release);
    void reportUnexpected(const QString& what);

    PlatformServices& platform_;
    Registry& registry_;

    // Playback: player/form1_playback.cpp
    void playSelectedEntry();
    void offerPause();
    int selectionIndex();
    QString listText();
    void setPositionRange(double duration);
    void reportPlayerFailure(const QString& doing, const QString& reason);

    // Position: player/form1_position.cpp
    void showPosition(double position);
    void showElapsedTime(double position);
    void wakeWhenShownSecondsTurn(double position);
    void seekTo(int seconds);
    void takeLengthKnownNow();
    void forgetAwaitedLength();
    // The track opened last did not know its length yet: the slider's range is
    // still the one before, so a move meanwhile waits for the length and then
    // seeks to the same share of it.
    bool lengthAwaited_ = false;
    std::optional<double> shareAwaitingLength_;

    // Audio controls: player/form1_audio_controls.cpp
    void showPlayerVolume(int hundredthsOfDb);
    void colourVolumeLabel();
    void captionVolumeLabel();
    void showPlayerBalance(int hundredthsOfDb);
    void showMuteState(bool muted);

    // End of track: player/form1_end_of_track.cpp
    void followPlayMode();
    // What the play mode will go on with, told to the player ahead of the end
    // so that it can join the two; kept up as the mode, list or selection change.
    void offerNextFile();
    void offerNextFileInResume();
    std::optional<int> nextEntry();
    bool nextWanted_ = false;
    // Random's pick for the end of the track playing, made once.
    std::optional<int> nextPick_;
    bool playRandomEntry();
    void playNextEntry();
    void openNextTrack(const QString& path);
    // The file the player opens was started by the end of a track, not by a
    // command: a refusal of it is told. Play, Stop and every open clear it.
    bool openedByTrackEnd_ = false;
    void selectEntry(int row);

    // Playlist editing: playlist/form1_playlist_editing.cpp
    void addFile(const QString& filter);
    void showAddFolderDialog();

    // Files from outside: playlist/form1_incoming_files.cpp
    void routeDrops();
    // Reads of files for the playlist, taken in the order they were asked for:
    // playlist/form1_incoming_files.cpp and form1_playlist_files.cpp queue them.
    ReadsInTurn reads_{*this, [this](const ReadsInTurn::Take& take) { guarded(take); }};
    // Save List's writes, in the order asked for, apart from the reads: a
    // save never waits for a read held by a share that hangs.
    ReadsInTurn writes_{*this, [this](const ReadsInTurn::Take& take) { guarded(take); }};
};
