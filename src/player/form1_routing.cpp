// Form1: every event of the window reaches one named handler, inside the guard.
#include "player/form1.h"

#include "platform/forms/enter_clicks_buttons.h"
#include "platform/forms/forms_slider.h"
#include "platform/forms/forms_timer.h"
#include "platform/forms/menu_bar_keyboard.h"
#include "platform/platform_services.h"
#include "platform/forms/twips.h"
#include "player/media_player.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {
QKeySequence keySequenceOf(const QKeyEvent& event)
{
    return QKeySequence(event.keyCombination());
}
}

void Form1::routeEvents()
{
    connect(CmdPlay, &QPushButton::clicked, this, guardedSlot(this, &Form1::CmdPlay_Click));
    connect(List1, &QListWidget::itemDoubleClicked, this, guardedSlot(this, &Form1::List1_DblClick));
    // The selection, not Qt's cursor, is what the rule copies: the cursor moves
    // alone when the list takes the focus.
    connect(List1, &QListWidget::itemSelectionChanged, this, guardedSlot(this, &Form1::List1_Click));
    connect(CmdPause, &QPushButton::clicked, this, guardedSlot(this, &Form1::CmdPause_Click));
    connect(CmdStop, &QPushButton::clicked, this, guardedSlot(this, &Form1::CmdStop_Click));
    connect(Command1, &QPushButton::clicked, this, guardedSlot(this, &Form1::Command1_Click));
    connect(Timer1, &FormsTimer::Timer, this, guardedSlot(this, &Form1::Timer1_Timer));
    connect(Slider1, &FormsSlider::Scroll, this, guardedSlot(this, &Form1::Slider1_Scroll));
    // A new Max can move where the slider stands for the same position.
    connect(Slider1, &QSlider::rangeChanged, Timer1, &FormsTimer::wakeNow);
    connect(&MediaPlayer1, &MediaPlayer::EndOfStream, this, guardedSlot(this, &Form1::MediaPlayer1_EndOfStream));
    connect(&MediaPlayer1, &MediaPlayer::openRefused, this, guardedSlot(this, &Form1::MediaPlayer1_OpenRefused));
    connect(&MediaPlayer1, &MediaPlayer::PlaybackError, this,
            guardedSlot(this, &Form1::MediaPlayer1_PlaybackError));
    connect(&MediaPlayer1, &MediaPlayer::NoSoundOutput, this,
            guardedSlot(this, &Form1::MediaPlayer1_NoSoundOutput));
    connect(&MediaPlayer1, &MediaPlayer::durationChanged, this,
            guardedSlot(this, &Form1::MediaPlayer1_DurationChanged));
    routeNextFileOffers();
    connect(Slider3, &FormsSlider::Scroll, this, guardedSlot(this, &Form1::Slider3_Scroll));
    connect(Slider2, &FormsSlider::Scroll, this, guardedSlot(this, &Form1::Slider2_Scroll));
    connect(CmdMute, &QPushButton::clicked, this, guardedSlot(this, &Form1::CmdMute_Click));
    connect(&MediaPlayer1, &MediaPlayer::volumeChangedOutside, this,
            guardedSlot(this, &Form1::MediaPlayer1_VolumeChangedOutside));
    connect(&MediaPlayer1, &MediaPlayer::muteChangedOutside, this,
            guardedSlot(this, &Form1::MediaPlayer1_MuteChangedOutside));
    connect(Cmdvol, &QPushButton::clicked, this, guardedSlot(this, &Form1::Cmdvol_Click));
    // CmdAdd has no click handling at all: only a mouse release, seen in eventFilter.
    CmdAdd->installEventFilter(this);
    connect(CmdRem, &QPushButton::clicked, this, guardedSlot(this, &Form1::CmdRem_Click));
    connect(CmdClear, &QPushButton::clicked, this, guardedSlot(this, &Form1::CmdClear_Click));
    connect(CmdLoadList, &QPushButton::clicked, this, guardedSlot(this, &Form1::CmdLoadList_Click));
    connect(CmdSaveList, &QPushButton::clicked, this, guardedSlot(this, &Form1::CmdSaveList_Click));
    routeDrops();
    connect(CmdOnTop, &QPushButton::clicked, this, guardedSlot(this, &Form1::CmdOnTop_Click));
    connect(CmdSysinfo, &QPushButton::clicked, this, guardedSlot(this, &Form1::CmdSysinfo_Click));
    connect(CmdAbout, &QPushButton::clicked, this, guardedSlot(this, &Form1::CmdAbout_Click));
    // Focused text boxes and lists would otherwise claim the menu shortcuts.
    qApp->installEventFilter(this);
    // The keyboard as on Windows forms, in this window and the dialogs it opens.
    new EnterClicksButtons(this);
    new MenuBarKeyboard(*menuBar(), this);
}

// What follows the track playing changes with the mode, the list and, in
// Resume, the selection.
void Form1::routeNextFileOffers()
{
    connect(&MediaPlayer1, &MediaPlayer::nextFileWanted, this,
            guardedSlot(this, &Form1::MediaPlayer1_NextFileWanted));
    for (QRadioButton* mode : {OptRND, OptRes, OptNON})
        connect(mode, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                guarded([&] { offerNextFile(); });
        });
    QAbstractItemModel* entries = List1->model();
    for (const auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(entries, changed, this, [this] { guarded([&] { offerNextFile(); }); });
    connect(entries, &QAbstractItemModel::modelReset, this, [this] { guarded([&] { offerNextFile(); }); });
    connect(List1, &QListWidget::itemSelectionChanged, this, [this] { guarded([&] { offerNextFileInResume(); }); });
}

// The list's model is cleared as the list goes, after this window's own part:
// nothing of that may reach the window.
Form1::~Form1()
{
    List1->model()->disconnect(this);
}

void Form1::routeMenus()
{
    connect(mnuaddfile, &QAction::triggered, this, guardedSlot(this, &Form1::mnuaddfile_Click, 1));
    connect(mnuAdddir, &QAction::triggered, this, guardedSlot(this, &Form1::mnuAdddir_Click, 2));
    connect(mnuaddfile2, &QAction::triggered, this, guardedSlot(this, &Form1::mnuaddfile2_Click));
    connect(mnuAdddir2, &QAction::triggered, this, guardedSlot(this, &Form1::mnuAdddir2_Click));
    connect(mnuExit, &QAction::triggered, this, guardedSlot(this, &Form1::mnuExit_Click));
    connect(mnuAbout, &QAction::triggered, this, guardedSlot(this, &Form1::CmdAbout_Click));
    connect(mnuplay, &QAction::triggered, this, guardedSlot(this, &Form1::CmdPlay_Click));
    connect(mnustop, &QAction::triggered, this, guardedSlot(this, &Form1::CmdStop_Click));
    connect(mnuRemove, &QAction::triggered, this, guardedSlot(this, &Form1::CmdRem_Click));
    connect(mnuRemall, &QAction::triggered, this, guardedSlot(this, &Form1::CmdClear_Click));
    connect(mnuMute, &QAction::triggered, this, guardedSlot(this, &Form1::CmdMute_Click));
    connect(mnuVolume, &QAction::triggered, this, guardedSlot(this, &Form1::Cmdvol_Click));
    connect(mnumini, &QAction::triggered, this, guardedSlot(this, &Form1::Command1_Click));
    connect(mnuOnTop, &QAction::triggered, this, guardedSlot(this, &Form1::CmdOnTop_Click));
    connect(mnuLoadList, &QAction::triggered, this, guardedSlot(this, &Form1::CmdLoadList_Click));
    connect(mnuSavelist, &QAction::triggered, this, guardedSlot(this, &Form1::CmdSaveList_Click));
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        if (isMenuShortcutOverWindow(watched, *static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return true;
        }
        break;
    case QEvent::FocusIn:
        focusCheckedOption(watched, *static_cast<QFocusEvent*>(event));
        break;
    case QEvent::MouseButtonRelease:
        if (watched == CmdAdd)
            routeCmdAddRelease(*static_cast<QMouseEvent*>(event));
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// A key of one of the menus, pressed over any widget of this window, goes to
// the menu even when a text box or list has the focus.
bool Form1::isMenuShortcutOverWindow(QObject* watched, const QKeyEvent& event) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    const QKeySequence pressed = keySequenceOf(event);
    for (const QAction* action : findChildren<QAction*>())
        if (!action->shortcut().isEmpty() && action->shortcut() == pressed)
            return true;
    return false;
}

void Form1::routeCmdAddRelease(const QMouseEvent& release)
{
    const QPointF at = release.position();
    guarded([&] {
        CmdAdd_MouseUp(release.button(), release.modifiers(), static_cast<float>(at.x() * twipsPerPixelX()),
                       static_cast<float>(at.y() * twipsPerPixelY()));
    });
}

// Tabbing into the play-mode group lands on the option that is set.
void Form1::focusCheckedOption(QObject* watched, const QFocusEvent& event)
{
    const bool tabbing = event.reason() == Qt::TabFocusReason || event.reason() == Qt::BacktabFocusReason;
    auto* option = qobject_cast<QRadioButton*>(watched);
    if (!tabbing || !option || option->isChecked() || option->parentWidget() != surface)
        return;
    for (QRadioButton* sibling : {OptRND, OptRes, OptNON})
        if (sibling->isChecked())
            sibling->setFocus(event.reason());
}

void Form1::reportUnexpected(const QString& what)
{
    try {
        platform_.messageBox(QStringLiteral("Unexpected error: %1\nThe player goes on.").arg(what),
                             kExclamation, kErrorTitle);
    } catch (...) {
        // Nothing is left to tell the user with; the program must go on.
    }
}
