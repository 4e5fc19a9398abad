#pragma once

#include <QMainWindow>
#include <QString>

#include "platform/registry.h"

#include <exception>

class QAction;
class QCheckBox;
class QFocusEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class FormsSlider;
class FormsTimer;
class MediaPlayer;
class PlatformServices;
class Registry;

// The main window. It owns all run-time state in its controls; its handlers
// are defined in the file of their subsystem (player/, playlist/, utilities/).
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    Form1(MediaPlayer& player, PlatformServices& platform, Registry& registry,
          QWidget* parent = nullptr);

    // Controls, by their design names. Owned by the window.
    QWidget* surface = nullptr; // the client area below the menu bar
    QRadioButton* OptNON = nullptr;
    QRadioButton* OptRes = nullptr;
    QRadioButton* OptRND = nullptr;
    QPushButton* CmdOnTop = nullptr;
    QPushButton* CmdSysinfo = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* TxtTime = nullptr;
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

    // Menus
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

    // Public procedures of the window.
    bool GetKeyValue(HKEY& KeyRoot, QString& KeyName, QString& SubKeyRef, QString& KeyVal);
    void StartSysInfo();
    void AlwaysOnTop(QWidget& Form1, bool& SetOnTop);

    // Handlers, named after the control and the event.
    void Form_Load();
    void Command1_Click();
    void mnuExit_Click();
    // playback
    void List1_Click();
    void CmdPlay_Click();
    void List1_DblClick();
    void CmdPause_Click();
    void CmdStop_Click();
    // position
    void Timer1_Timer();
    void Slider1_Scroll();
    // end of track
    void MediaPlayer1_EndOfStream(int Result);
    void MediaPlayer1_PlaybackError(const QString& message);
    // audio controls
    void Slider3_Scroll();
    void Slider2_Scroll();
    void CmdMute_Click();
    void Cmdvol_Click();
    // playlist editing
    void CmdAdd_MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y);
    void mnuaddfile_Click(int Index);
    void mnuAdddir_Click(int Index);
    void mnuaddfile2_Click();
    void mnuAdddir2_Click();
    void CmdRem_Click();
    void CmdClear_Click();
    // playlist files
    void CmdLoadList_Click();
    void CmdSaveList_Click();
    // utilities
    void CmdOnTop_Click();
    void CmdSysinfo_Click();
    void CmdAbout_Click();

    // A failure that escapes a handler is shown to the user; the program goes on.
    template <typename Handler>
    void guarded(Handler&& handler) noexcept
    {
        try {
            handler();
        } catch (const std::exception& error) {
            reportUnexpected(QString::fromLocal8Bit(error.what()));
        } catch (...) {
            reportUnexpected(QStringLiteral("unknown error"));
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createOptionsFrame();
    void createPlaylistFrame();
    void createMenus();
    void applyStackingOrder();
    void applyTabOrder();
    void routeEvents();
    void routeMenus();
    void focusCheckedOption(QObject* watched, const QFocusEvent& event);
    void reportUnexpected(const QString& what);

    PlatformServices& platform_;
    Registry& registry_;

    // Private state and helpers of each subsystem go in its own block below.
    // playback
    void playSelectedEntry();
    int selectionIndex();
    int selectedRow() const;
    QString listText();
    void setPositionRange(double duration);
    void reportPlayerFailure(const QString& doing, const QString& reason);

    // position
    void showPosition();
    void showElapsedTime();

    // end of track
    void followPlayMode();
    bool playRandomEntry();
    void playNextEntry();
    void selectEntry(int row);

    // audio controls

    // playlist editing
    void addFile(const QString& filter);
    void showAddFolderDialog();

    // playlist files

    // utilities
};
