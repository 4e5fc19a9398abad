// Form1: the window as it opens: controls, places, colours, fonts, menus.
#include "player/form1.h"

#include "platform/forms/form_colours_and_fonts.h"
#include "platform/forms/forms_list_box.h"
#include "platform/forms/forms_slider.h"
#include "platform/forms/forms_text_box.h"
#include "platform/forms/forms_timer.h"
#include "platform/forms/twips.h"
#include "platform/forms/window_icon.h"
#include "player/audio_sliders.h"
#include "player/slider_words.h"

#include <QAbstractSlider>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

namespace {
// A button that shows a state its handler sets: a press runs the handler and
// never turns the state over by itself, so a press that fails shows nothing new.
class StateButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // Qt calls this on a click before it emits clicked, and the base version toggles a checkable
    // button. Left empty, the click still arrives but the checked state moves through setChecked
    // alone, which for CmdMute is showMuteState.
    void nextCheckState() override {}
};

// The place goes on to placed unconverted, on the same twip scale as kClientWidth and relative to
// the parent. Button may be a subclass such as StateButton: callers get a plain QPushButton
// pointer, and its virtual overrides still apply.
template <typename Button = QPushButton>
QPushButton* button(QWidget* parent, const char* name, const QString& caption, double left,
                    double top, double width, double height)
{
    auto* widget = design::placed<Button>(parent, name, left, top, width, height, caption);
    widget->setAutoDefault(false);
    return widget;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, double left, double top,
              double width, double height)
{
    auto* widget = design::placed<QLabel>(parent, name, left, top, width, height, caption);
    design::setColours(*widget, design::kDarkGrey, design::kGreen);
    return widget;
}

QRadioButton* option(QWidget* parent, const char* name, const QString& caption, double left,
                     double top, double width, double height)
{
    auto* widget = design::placed<QRadioButton>(parent, name, left, top, width, height, caption);
    design::setCaptionColours(*widget, design::kRed, design::kGreen);
    return widget;
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, double left,
                 double top, double width, double height)
{
    auto* widget = design::placed<QGroupBox>(parent, name, left, top, width, height, caption);
    design::setFrameColours(*widget, design::kRed, design::kGreen);
    return widget;
}

// Command buttons, sliders and scroll bars have no design colours: they keep
// the platform's, not the coloured surface's.
void keepSystemColoursWithin(QWidget& surface)
{
    // findChildren searches the whole tree, so the buttons and sliders inside both frames are
    // reached, and the scroll bars of List1 as well, being QAbstractSliders. It sees just what
    // exists by now, so a control made after this call would keep the surface's colours.
    for (auto* button : surface.findChildren<QPushButton*>())
        design::keepSystemColours(*button);
    for (auto* slider : surface.findChildren<QAbstractSlider*>())
        design::keepSystemColours(*slider);
}

// Names for screen readers where a control shows no text of its own (the
// sliders would otherwise both take "Options" from their frame); the
// sliders' values in words, and the boxes that show them as their labels.
void describeForScreenReaders(Form1& form)
{
    form.Slider1->setAccessibleName(QStringLiteral("Position"));
    form.TxtTime->setAccessibleName(QStringLiteral("Elapsed time"));
    form.Text1->setAccessibleName(QStringLiteral("Current file"));
    form.List1->setAccessibleName(QStringLiteral("Playlist"));
    form.Slider3->setAccessibleName(QStringLiteral("Volume"));
    form.Slider2->setAccessibleName(QStringLiteral("Balance"));
    form.Check3->setAccessibleName(QStringLiteral("Keep on top"));
    form.Slider1->setValueWords(positionWords);
    // A slider hands its words function two numbers. Volume and balance are worded from the first
    // alone, so these lambdas drop the second.
    form.Slider3->setValueWords([](int v, int) { return volumeWords(v); });
    form.Slider2->setValueWords([](int b, int) { return balanceWords(b); });
    form.Slider1->addLabel(*form.TxtTime);
    form.Slider3->addLabel(*form.Label);
    form.Slider3->addLabel(*form.Label2);
    form.Slider2->addLabel(*form.Label4);
    // The labels' side of it.
    form.Label->setBuddy(form.Slider3);
    // A QLabel has one buddy, but a slider may be the buddy of several labels, so Label and Label2
    // both point at Slider3.
    form.Label2->setBuddy(form.Slider3);
    form.Label4->setBuddy(form.Slider2);
}

// In twips, 1440 to the inch: at 96 pixels to the inch a pixel is 15 twips, and the width of 6720
// comes to 448 pixels.
constexpr double kClientWidth = 6720, kClientHeight = 4644;
constexpr double kClientLeft = 2532, kClientTop = 2436;
}

// The order of the calls matters. The controls come first, since the later steps dereference their
// pointers; the menus come before routeMenus and before the menu bar is measured; Form_Load runs
// once controls, menus and routes are all in place. The player, platform and registry are held by
// reference, so they must outlive the window.
Form1::Form1(MediaPlayer& player, PlatformServices& platform, Registry& registry, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                              | Qt::WindowCloseButtonHint),
      MediaPlayer1(player), platform_(platform), registry_(registry)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tarnwick Audio Player v1.2 by Brindlecode"));
    setWindowIcon(design::windowIcon());
    // The window's default font, which every control without a font of its own uses.
    setFont(design::windowFont());
    createControls();
    keepSystemColoursWithin(*surface);
    createMenus();
    applyStackingOrder();
    applyTabOrder();
    routeEvents();
    routeMenus();
    Form_Load();

    // The surface is fixed at its designed size and the menu bar needs room of its own, so its
    // height is added to the window's and taken off the top. At 96 pixels to the inch the client
    // top of 2436 twips is about 162 pixels; with a bar of 22 the window's geometry starts near
    // 140, and the surface still lands at 162.
    const int menuHeight = menuBar()->sizeHint().height();
    setFixedSize(surface->width(), surface->height() + menuHeight);
    // The client area below the menu bar opens at its designed place.
    setGeometry(twipsToPixelsX(kClientLeft), twipsToPixelsY(kClientTop) - menuHeight, width(), height());
    List1->setFocus();
}

void Form1::createControls()
{
    // The parent of the controls outside the two frames, so it is made before them. Qt's parent
    // and child tree deletes them with the window; the member pointers own nothing.
    surface = new QWidget(this);
    surface->setObjectName(QStringLiteral("surface"));
    surface->setFixedSize(twipsToPixelsX(kClientWidth), twipsToPixelsY(kClientHeight));
    design::setColours(*surface, design::kRed, design::kGreen);
    setCentralWidget(surface);

    OptNON = option(surface, "OptNON", QStringLiteral("None"), 3720, 4440, 1155, 192);
    // Radio buttons under one parent exclude each other by default, so these three form a group
    // without a QButtonGroup. Giving one of them another parent would take it out of the group.
    OptNON->setChecked(true);
    OptRes = option(surface, "OptRes", QStringLiteral("Resume"), 1920, 4440, 975, 195);
    OptRND = option(surface, "OptRND", QStringLiteral("Random"), 180, 4440, 975, 195);
    CmdOnTop = button(surface, "CmdOnTop", QStringLiteral("Keep On Top"), 5040, 4080, 1215, 315);
    CmdSysinfo = button(surface, "CmdSysinfo", QStringLiteral("System Info"), 5160, 1920, 1455, 375);
    Frame1 = frame(surface, "Frame1", QStringLiteral("Options"), 5040, 0, 1635, 3192);
    Frame2 = frame(surface, "Frame2", QStringLiteral("PlayList"), 0, 3360, 4635, 1032);

    TxtTime = design::placed<FormsTextBox>(surface, "TxtTime", 0, 1140, 555, 315);
    // Read-only still lets the box take the focus, unlike Text1 below, which is disabled and so
    // passed over by the Tab key although applyTabOrder lists it.
    TxtTime->setReadOnly(true);
    design::setColours(*TxtTime, design::kDarkGrey, design::kGreen);

    // The letters after the ampersands are Alt shortcuts, and across the surface and its frames
    // they differ: B, V, Z, S, E, P, M, L, R and A. Two buttons sharing a letter would make it
    // ambiguous, and Alt with it would then no longer click either one.
    CmdAbout = button(surface, "CmdAbout", QStringLiteral("A&bout"), 3300, 720, 1710, 435);
    Cmdvol = button(surface, "Cmdvol", QStringLiteral("&Volume"), 1620, 720, 1700, 435);
    Command1 = button(surface, "Command1", QStringLiteral("Minimi&ze"), 0, 720, 1700, 435);
    Timer1 = new FormsTimer(1, this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    CmdStop = button(surface, "CmdStop", QStringLiteral("&Stop"), 3300, 360, 1710, 375);
    CmdPause = button(surface, "CmdPause", QStringLiteral("Paus&e"), 1620, 360, 1700, 375);
    CmdPause->setEnabled(false);
    CmdPlay = button(surface, "CmdPlay", QStringLiteral("&Play"), 0, 360, 1700, 375);
    // The last two arguments are the slider's range as it opens, passed the way the limits of
    // Slider3 and Slider2 are.
    Slider1 = design::placed<FormsSlider>(surface, "Slider1", 540, 1140, 4455, 315, 0, 10);

    List1 = design::placed<FormsListBox>(surface, "List1", 0, 1440, 4995, 1584);
    // Rows stay in the order they were inserted, so a row number keeps naming a place in the
    // playlist.
    List1->setSortingEnabled(false);
    // Lets the view measure one row and take the others to be as high, which keeps long lists
    // quick to lay out. It holds only while the rows share one height.
    List1->setUniformItemSizes(true);
    List1->setFont(design::font(QStringLiteral("MS Serif"), 7.8, QFont::Serif));
    design::setColours(*List1, design::kGrey, design::kGreen);

    Text1 = design::placed<QLineEdit>(surface, "Text1", 0, 0, 4995, 375);
    Text1->setFont(design::font(QStringLiteral("MS Sans Serif"), 7.8, QFont::SansSerif, true));
    Text1->setEnabled(false);
    design::setColours(*Text1, design::kDarkGrey, design::kGreen);

    Check3 = design::placed<QCheckBox>(surface, "Check3", 4800, 4200, 1455, 195, QStringLiteral("Keep On Top"));
    design::setCaptionColours(*Check3, design::kDarkGrey, design::kGreen);

    // Both frames must exist here, as they are the parents of what these calls make. The
    // descriptions come last because they use the sliders and labels inside Frame1.
    createOptionsFrame();
    createPlaylistFrame();
    describeForScreenReaders(*this);
}

// Places in here count from the corner of Frame1, not of the surface: Slider3 at 60 in a frame at
// 5040 lies at 5100 on the surface.
void Form1::createOptionsFrame()
{
    // Pressed while the player is muted; the load handler shows the player's state.
    CmdMute = button<StateButton>(Frame1, "CmdMute", QStringLiteral("&Mute"), 120, 1500, 1470, 375);
    // Without this, setChecked would do nothing and showMuteState could not show the muted state.
    CmdMute->setCheckable(true);
    Slider3 = design::placed<FormsSlider>(Frame1, "Slider3", 60, 1080, 1515, 315, kVolumeSliderMin,
                                          kVolumeSliderMax);
    Slider2 = design::placed<FormsSlider>(Frame1, "Slider2", 60, 420, 1515, 315, kBalanceSliderMin,
                                          kBalanceSliderMax);
    // The opening text. The balance code replaces it when balanceCaption returns a caption, and
    // otherwise leaves the last one standing.
    Label4 = label(Frame1, "Label4", QStringLiteral("Center"), 600, 180, 495, 195);
    Label = label(Frame1, "Label", QStringLiteral("Volume    "), 60, 780, 615, 195);
    // Also an opening text: captionVolumeLabel and colourVolumeLabel rewrite the caption and its
    // colour from the value of Slider3.
    Label2 = label(Frame1, "Label2", QStringLiteral("0%"), 1080, 780, 435, 195);
}

void Form1::createPlaylistFrame()
{
    CmdSaveList = button(Frame2, "CmdSaveList", QStringLiteral("Save List"), 2400, 600, 1515, 375);
    CmdLoadList = button(Frame2, "CmdLoadList", QStringLiteral("Load Playlist"), 840, 600, 1515, 375);
    CmdClear = button(Frame2, "CmdClear", QStringLiteral("Rem A&ll"), 3000, 240, 1515, 375);
    CmdRem = button(Frame2, "CmdRem", QStringLiteral("&Rem"), 1560, 240, 1515, 375);
    CmdAdd = button(Frame2, "CmdAdd", QStringLiteral("&Add"), 60, 240, 1515, 375);
}

void Form1::createMenus()
{
    // Adds one entry, owned by its menu. Without a shortcut argument the key sequence is empty and
    // the entry has no key, as with the two in addmenu.
    auto item = [this](QMenu* menu, const char* name, const QString& caption,
                       const QKeySequence& shortcut = {}) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        return action;
    };
    QMenuBar* bar = menuBar();
    addmenu = bar->addMenu(QStringLiteral("Addmenu"));
    addmenu->setObjectName(QStringLiteral("addmenu"));
    // A menu is hidden from the bar through its action. The menu object and its entries stay
    // usable, for instance as a pop-up.
    addmenu->menuAction()->setVisible(false);
    mnuaddfile = item(addmenu, "mnuaddfile", QStringLiteral("File"));
    mnuAdddir = item(addmenu, "mnuAdddir", QStringLiteral("Directory"));

    mnufile = bar->addMenu(QStringLiteral("File"));
    mnufile->setObjectName(QStringLiteral("mnufile"));
    // Each key combination may be given once in this window: with two enabled actions on the same
    // one, Qt reports it as ambiguous and triggers neither.
    mnuAbout = item(mnufile, "mnuAbout", QStringLiteral("About"), Qt::CTRL | Qt::Key_A);
    mnuExit = item(mnufile, "mnuExit", QStringLiteral("Exit"), Qt::CTRL | Qt::Key_X);

    mnuoptions = bar->addMenu(QStringLiteral("Options"));
    mnuoptions->setObjectName(QStringLiteral("mnuoptions"));
    mnuplay = item(mnuoptions, "mnuplay", QStringLiteral("Play"), Qt::CTRL | Qt::Key_P);
    mnustop = item(mnuoptions, "mnustop", QStringLiteral("Stop"), Qt::CTRL | Qt::Key_S);
    mnuaddfile2 = item(mnuoptions, "mnuaddfile2", QStringLiteral("Add File"), Qt::CTRL | Qt::Key_F);
    mnuAdddir2 = item(mnuoptions, "mnuAdddir2", QStringLiteral("Add Dir"), Qt::CTRL | Qt::Key_D);
    mnuRemove = item(mnuoptions, "mnuRemove", QStringLiteral("Remove"), Qt::CTRL | Qt::Key_R);
    mnuRemall = item(mnuoptions, "mnuRemall", QStringLiteral("Remove All"), Qt::CTRL | Qt::Key_L);
    mnuMute = item(mnuoptions, "mnuMute", QStringLiteral("Mute"), Qt::CTRL | Qt::Key_M);
    mnuVolume = item(mnuoptions, "mnuVolume", QStringLiteral("Volume"), Qt::CTRL | Qt::Key_V);
    mnumini = item(mnuoptions, "mnumini", QStringLiteral("Minimize"), Qt::CTRL | Qt::Key_Z);
    mnuOnTop = item(mnuoptions, "mnuOnTop", QStringLiteral("Keep on Top"), Qt::CTRL | Qt::Key_K);
    mnuLoadList = item(mnuoptions, "mnuLoadList", QStringLiteral("Load List"), Qt::CTRL | Qt::Key_O);
    mnuSavelist = item(mnuoptions, "mnuSavelist", QStringLiteral("Save List"), Qt::CTRL | Qt::Key_T);
}

// Front to back as designed: where two controls overlap, the earlier lies in front.
void Form1::applyStackingOrder()
{
    // Stacking is settled among siblings, so there is one list for each parent. A sibling left out
    // of its list would end up in front of those named in it.
    const QList<QWidget*> windowChildren{OptNON, OptRes, OptRND, CmdOnTop, CmdSysinfo, Frame1,
                                         Frame2, TxtTime, CmdAbout, Cmdvol, Command1, CmdStop,
                                         CmdPause, CmdPlay, Slider1, List1, Text1, Check3};
    const QList<QWidget*> optionsChildren{CmdMute, Slider3, Slider2, Label4, Label, Label2};
    const QList<QWidget*> playlistChildren{CmdSaveList, CmdLoadList, CmdClear, CmdRem, CmdAdd};
    // Each widget is sent to the very back in turn, so the last of a list ends up lowest. CmdAdd
    // reaches from 60 to 1575 and CmdRem starts at 1560; CmdRem is listed earlier, so it covers
    // the 15 twips they share.
    for (const auto* group : {&windowChildren, &optionsChildren, &playlistChildren})
        for (QWidget* widget : *group)
            widget->lower();
}

void Form1::applyTabOrder()
{
    // List1 leads, matching the focus the constructor gives it. A new control that takes the focus
    // needs a place here, or it stays where Qt put it in the chain.
    const QList<QWidget*> order{List1,   CmdPlay,  CmdStop,  Cmdvol,      CmdPause,    CmdAbout,
                                Text1,   Command1, Slider1,  TxtTime,     Slider3,     Slider2,
                                CmdMute, CmdClear, CmdRem,   CmdAdd,      CmdLoadList, CmdSaveList,
                                CmdSysinfo, Check3, CmdOnTop, OptRND,     OptRes,      OptNON};
    // setTabOrder puts its second widget right after its first, so the pairs must be linked from
    // front to back: List1 to CmdPlay, then CmdPlay to CmdStop, through the 24 entries in 23
    // calls.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The frames and labels are kept from taking the focus by key or click. The casts give the
    // braced list one element type, without which the loop would not compile.
    for (QWidget* passive : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2),
                             static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label),
                             static_cast<QWidget*>(Label2)})
        passive->setFocusPolicy(Qt::NoFocus);
}
