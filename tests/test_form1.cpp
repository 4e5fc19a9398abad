// The main window as it opens, its menus, shortcuts, access keys and routing.
#include "platform/forms/forms_slider.h"
#include "platform/forms/forms_text_box.h"
#include "platform/forms/forms_timer.h"
#include "platform/table_registry.h"
#include "support/form1_fixture.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>

#include <optional>

namespace {
const QColor Red(255, 0, 0), Green(0, 255, 0), DarkGrey(64, 64, 64), Grey(128, 128, 128);

// Tries the widget types in turn; QAbstractButton covers push buttons, radio buttons and check
// boxes. A widget of any other type gives an empty string, which is what the rows for sliders and
// the list expect.
QString captionOf(QWidget* widget)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* frame = qobject_cast<QGroupBox*>(widget))
        return frame->title();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    return {};
}

// A style that leaves the Alt tap to the platform, as some desktop styles do.
class NoAltKeyNavigationStyle : public QProxyStyle {
public:
    // The proxy style takes ownership of the Fusion style it is given.
    NoAltKeyNavigationStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Only this one hint is changed. With 0 the menu bar does not react to Alt by itself, so
        // the window has to do it for the menu tests to pass.
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The application's style for one test, the previous one back afterwards.
struct ApplicationStyle {
    // Initialised before the constructor body runs, so it still names the old style. The name is
    // kept and not the pointer, because setStyle deletes the style it replaces.
    QString previous = QApplication::style()->name();
    explicit ApplicationStyle(QStyle* style) { QApplication::setStyle(style); }
    // The old style object is gone by now, so a new one of the same name is created.
    ~ApplicationStyle() { QApplication::setStyle(QStyleFactory::create(previous)); }
};

// Every widget of the window that can hold the keyboard focus.
QStringList focusableNames()
{
    // CmdPause and Text1 are left out because they are disabled when the window opens. Of the play
    // modes only OptNON is listed, as the checked option is the one that Tab reaches in the group.
    return {"List1", "CmdPlay", "CmdStop", "Cmdvol", "CmdAbout", "Command1", "Slider1",
            "TxtTime", "Slider3", "Slider2", "CmdMute", "CmdClear", "CmdRem", "CmdAdd",
            "CmdLoadList", "CmdSaveList", "CmdSysinfo", "Check3", "CmdOnTop", "OptNON"};
}
}

// Except for loadHandlerShowsThePlayersLevels, which builds its form by hand, each test makes its
// own Form1Fixture, so no window or player state passes from one row to the next. The
// application's style is shared by all of them, which is why ApplicationStyle puts it back.
class TestForm1 : public QObject {
    Q_OBJECT
private slots:
    void designState_data();
    void designState();
    void windowSettings();
    void stateAtOpen();
    void stackingOrder();
    void tabOrder();
    void menus_data();
    void menus();
    void menuShortcutsWorkFromEveryFocusableWidget();
    void accessKeys_data();
    void accessKeys();
    void pauseHasNoAccessKeyAfterLoad();
    void addButtonIgnoresTheKeyboard();
    void addPopupOpensOnLeftReleaseOnly_data();
    void addPopupOpensOnLeftReleaseOnly();
    void loadHandlerShowsThePlayersLevels_data();
    void loadHandlerShowsThePlayersLevels();
    void slidersScrollOnlyWhenTheUserMovesThem();
    void minimizeLeavesPlaybackAlone();
    void handlerFailureIsShownAndProgramGoesOn();
    void enterClicksTheFocusedButton_data();
    void enterClicksTheFocusedButton();
    void menuBarTakesTheKeyboard_data();
    void menuBarTakesTheKeyboard();
    void altWithAnotherKeyLeavesTheMenuBar();
    void screenReaderNames_data();
    void screenReaderNames();
    void muteStateIsPressed();
    void slidersAreReadInWords_data();
    void slidersAreReadInWords();
    void boxesAreTheLabelsOfTheirSliders_data();
    void boxesAreTheLabelsOfTheirSliders();
    void screenReaderMovesASliderAsTheUser();
};

void TestForm1::designState_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QColor>("back"); // invalid: the system's own colours
    QTest::addColumn<QColor>("text");
    QTest::addColumn<bool>("enabled");
    // A row without colours passes invalid ones, and designState then skips the colour checks.
    // Controls are taken as enabled unless a row says otherwise.
    auto row = [](const char* name, const char* kind, const char* caption, QRect geometry,
                  QColor back = {}, QColor text = {}, bool enabled = true) {
        QTest::newRow(name) << QString(name) << QString(kind) << QString(caption) << geometry
                            << back << text << enabled;
    };
    // Positions are relative to the parent widget, not to the window: CmdAdd at (4, 16) is
    // measured inside Frame2.
    row("OptNON", "QRadioButton", "None", {248, 296, 77, 13}, Red, Green);
    row("OptRes", "QRadioButton", "Resume", {128, 296, 65, 13}, Red, Green);
    row("OptRND", "QRadioButton", "Random", {12, 296, 65, 13}, Red, Green);
    row("CmdOnTop", "QPushButton", "Keep On Top", {336, 272, 81, 21});
    row("CmdSysinfo", "QPushButton", "System Info", {344, 128, 97, 25});
    row("Frame1", "QGroupBox", "Options", {336, 0, 109, 213}, Red, Green);
    row("Frame2", "QGroupBox", "PlayList", {0, 224, 309, 69}, Red, Green);
    row("TxtTime", "FormsTextBox", "", {0, 76, 37, 21}, DarkGrey, Green);
    row("CmdAbout", "QPushButton", "A&bout", {220, 48, 114, 29});
    row("Cmdvol", "QPushButton", "&Volume", {108, 48, 113, 29});
    row("Command1", "QPushButton", "Minimi&ze", {0, 48, 113, 29});
    row("CmdStop", "QPushButton", "&Stop", {220, 24, 114, 25});
    row("CmdPause", "QPushButton", "Pause", {108, 24, 113, 25}, {}, {}, false);
    row("CmdPlay", "QPushButton", "&Play", {0, 24, 113, 25});
    row("Slider1", "FormsSlider", "", {36, 76, 297, 21});
    row("List1", "FormsListBox", "", {0, 96, 333, 106}, Grey, Green);
    row("Text1", "QLineEdit", "", {0, 0, 333, 25}, DarkGrey, Green, false);
    row("Check3", "QCheckBox", "Keep On Top", {320, 280, 97, 13}, DarkGrey, Green);
    row("CmdMute", "QPushButton", "&Mute", {8, 100, 98, 25});
    row("Slider3", "FormsSlider", "", {4, 72, 101, 21});
    row("Slider2", "FormsSlider", "", {4, 28, 101, 21});
    row("Label4", "QLabel", "Center", {40, 12, 33, 13}, DarkGrey, Green);
    row("Label", "QLabel", "Volume    ", {4, 52, 41, 13}, DarkGrey, Green);
    // The player's level, full here, as after a move of the slider: not the design's "0%".
    row("Label2", "QLabel", "100 %", {72, 52, 29, 13}, DarkGrey, QColor(250, 0, 0));
    row("CmdSaveList", "QPushButton", "Save List", {160, 40, 101, 25});
    row("CmdLoadList", "QPushButton", "Load Playlist", {56, 40, 101, 25});
    row("CmdClear", "QPushButton", "Rem A&ll", {200, 16, 101, 25});
    row("CmdRem", "QPushButton", "&Rem", {104, 16, 101, 25});
    row("CmdAdd", "QPushButton", "&Add", {4, 16, 101, 25});
}

void TestForm1::designState()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    QFETCH(QColor, back);
    QFETCH(QColor, text);
    QFETCH(bool, enabled);
    Form1Fixture f;
    auto* widget = f.named<QWidget>(name);
    QVERIFY2(widget, qPrintable(name));
    // The exact class name is compared, so a plain Qt control in place of one of the Forms classes
    // fails, even though it may look the same.
    QCOMPARE(QString(widget->metaObject()->className()), kind);
    QCOMPARE(captionOf(widget), caption);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(widget->isEnabled(), enabled);
    QVERIFY(widget->isVisible());
    if (back.isValid()) {
        // The colours are looked up through the roles the widget itself paints with, since these
        // differ between kinds of widget.
        QCOMPARE(widget->palette().color(widget->backgroundRole()), back);
        QCOMPARE(widget->palette().color(widget->foregroundRole()), text);
        // Without automatic filling a plain widget such as a label would not paint its background,
        // and the colour in the palette would have no effect.
        QVERIFY(widget->autoFillBackground());
    }
}

void TestForm1::windowSettings()
{
    Form1Fixture f;
    Form1& form = *f.form;
    QVERIFY(form.windowTitle().startsWith("Tarnwick Audio Player v1.2"));
    // Size and position are those of the surface that holds the controls, so the window's frame
    // does not enter into them.
    QCOMPARE(form.surface->size(), QSize(448, 310));
    QCOMPARE(form.surface->mapToGlobal(QPoint(0, 0)), QPoint(169, 162));
    QCOMPARE(form.minimumSize(), form.maximumSize()); // fixed border
    QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(form.surface->palette().color(QPalette::Window), Red);
    QVERIFY(!form.windowIcon().pixmap(32, 32).isNull());
    // Every size the build drew is read, none left for the window manager to scale.
    QCOMPARE(form.windowIcon().availableSizes(),
             (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
    QVERIFY(form.Text1->font().bold());
    QCOMPARE(form.Text1->font().pointSizeF(), 7.8);
    QCOMPARE(form.List1->font().pointSizeF(), 7.8);
    QCOMPARE(form.List1->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(!form.List1->isSortingEnabled());
    QVERIFY(form.TxtTime->isReadOnly());
    // The timer has two separate figures, an Interval of 1 and a period of 10. A change to one
    // must not be taken for a change to the other.
    QCOMPARE(form.Timer1->Interval(), 1);
    QCOMPARE(form.Timer1->period(), 10);
    QVERIFY(form.Timer1->Enabled());
}

void TestForm1::stateAtOpen()
{
    Form1Fixture f;
    Form1& form = *f.form;
    QVERIFY(form.OptNON->isChecked());
    QVERIFY(!form.OptRes->isChecked() && !form.OptRND->isChecked());
    QVERIFY(form.Text1->text().isEmpty());
    QCOMPARE(form.Slider1->value(), 0);
    QCOMPARE(form.Slider1->minimum(), 0);
    QCOMPARE(form.Slider1->maximum(), 10);
    QCOMPARE(form.Slider2->value(), 0);
    // The balance runs equally far to both sides of 0, its centre. The volume slider below ends at
    // 2500, which stands for full volume.
    QCOMPARE(form.Slider2->minimum(), -5000);
    QCOMPARE(form.Slider2->maximum(), 5000);
    QCOMPARE(form.Slider3->maximum(), 2500);
    for (FormsSlider* slider : {form.Slider1, form.Slider2, form.Slider3}) {
        QCOMPARE(slider->singleStep(), 1);
        // An arrow key moves a slider by 1 and a page key by 5, whatever its range;
        // slidersScrollOnlyWhenTheUserMovesThem relies on the step of 1.
        QCOMPARE(slider->pageStep(), 5);
        QCOMPARE(slider->orientation(), Qt::Horizontal);
    }
    QCOMPARE(form.Check3->checkState(), Qt::Unchecked);
    QCOMPARE(form.List1->count(), 0);
    // The list must have the focus from the start; tabOrder begins its round there.
    QCOMPARE(QApplication::focusWidget(), form.List1);
}

void TestForm1::stackingOrder()
{
    Form1Fixture f;
    Form1& form = *f.form;
    // Asks which child is found at the middle of the area two controls share, which is the one on
    // top. For CmdOnTop and Check3 the shared area is (336, 280) with size 81 by 13, so the point
    // asked is (376, 286). Both must be children of the surface, as geometry is relative to the
    // parent.
    auto atCentreOfOverlap = [&](QWidget* a, QWidget* b) {
        return form.surface->childAt(a->geometry().intersected(b->geometry()).center());
    };
    QCOMPARE(atCentreOfOverlap(form.CmdOnTop, form.Check3), form.CmdOnTop);
    // Only the tick square of the check box shows beside the button.
    QCOMPARE(form.surface->childAt(QPoint(form.Check3->x() + 4, form.Check3->y() + 6)), form.Check3);
    // The button lies wholly within the frame's area, so with the frame on top it could be neither
    // seen nor clicked.
    QCOMPARE(atCentreOfOverlap(form.CmdSysinfo, form.Frame1), form.CmdSysinfo);
    // The two overlap by five pixels only, x 108 to 112, so a swapped stacking order would hardly
    // be noticed by eye.
    QCOMPARE(atCentreOfOverlap(form.CmdPlay, form.CmdPause), form.CmdPause);
    QCOMPARE(atCentreOfOverlap(form.TxtTime, form.Slider1), form.TxtTime);
    QCOMPARE(atCentreOfOverlap(form.Text1, form.CmdPlay), form.CmdPlay);
    // These buttons are children of Frame2, so the frame is asked, in its own coordinates. CmdAdd
    // ends at x 104 and CmdRem starts there, which leaves a single shared column.
    QCOMPARE(form.Frame2->childAt(form.CmdAdd->geometry().intersected(form.CmdRem->geometry()).center()),
             form.CmdRem);
}

void TestForm1::tabOrder()
{
    Form1Fixture f;
    const QStringList expected{"List1",    "CmdPlay",  "CmdStop",  "Cmdvol",   "CmdAbout",
                               "Command1", "Slider1",  "TxtTime",  "Slider3",  "Slider2",
                               "CmdMute",  "CmdClear", "CmdRem",   "CmdAdd",   "CmdLoadList",
                               "CmdSaveList", "CmdSysinfo", "Check3", "CmdOnTop", "OptNON"};
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        // The name is noted before the key is sent, so the first entry is the control focused at
        // opening, and the last Tab leads back to it.
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, expected);
    QCOMPARE(QApplication::focusWidget(), f.form->List1); // round again
    // The play-mode group is one stop, entered at the option that is set.
    f.form->OptRes->setChecked(true);
    // Qt delivers Shift+Tab as Key_Backtab. Going back from the list enters the option group, now
    // at OptRes because that option has just been set.
    QTest::keyClick(f.form->List1, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.form->OptRes);
}

void TestForm1::menus_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    // Items without a shortcut get an empty key sequence, which equals the shortcut of an action
    // that has none.
    auto row = [](const char* name, const char* menu, const char* caption, QKeySequence key = {}) {
        QTest::newRow(name) << QString(name) << QString(menu) << QString(caption) << key;
    };
    row("mnuaddfile", "addmenu", "File");
    row("mnuAdddir", "addmenu", "Directory");
    // Shortcuts must be unique within the window: when two enabled actions share one, Qt reports
    // it as ambiguous and triggers neither.
    row("mnuAbout", "mnufile", "About", QKeySequence("Ctrl+A"));
    row("mnuExit", "mnufile", "Exit", QKeySequence("Ctrl+X"));
    row("mnuplay", "mnuoptions", "Play", QKeySequence("Ctrl+P"));
    row("mnustop", "mnuoptions", "Stop", QKeySequence("Ctrl+S"));
    row("mnuaddfile2", "mnuoptions", "Add File", QKeySequence("Ctrl+F"));
    row("mnuAdddir2", "mnuoptions", "Add Dir", QKeySequence("Ctrl+D"));
    row("mnuRemove", "mnuoptions", "Remove", QKeySequence("Ctrl+R"));
    row("mnuRemall", "mnuoptions", "Remove All", QKeySequence("Ctrl+L"));
    row("mnuMute", "mnuoptions", "Mute", QKeySequence("Ctrl+M"));
    row("mnuVolume", "mnuoptions", "Volume", QKeySequence("Ctrl+V"));
    row("mnumini", "mnuoptions", "Minimize", QKeySequence("Ctrl+Z"));
    row("mnuOnTop", "mnuoptions", "Keep on Top", QKeySequence("Ctrl+K"));
    row("mnuLoadList", "mnuoptions", "Load List", QKeySequence("Ctrl+O"));
    row("mnuSavelist", "mnuoptions", "Save List", QKeySequence("Ctrl+T"));
}

void TestForm1::menus()
{
    QFETCH(QString, name);
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    Form1Fixture f;
    QMenuBar* bar = f.form->menuBar();
    QStringList titles;
    for (QAction* title : bar->actions())
        titles << title->text();
    QCOMPARE(titles, (QStringList{"Addmenu", "File", "Options"}));
    // The popup of the Add button hangs in the menu bar as well, as its first entry, but hidden.
    // Code that looks for the first menu has to skip it.
    QVERIFY(!bar->actions().first()->isVisible());

    auto* item = f.named<QAction>(name);
    QVERIFY(item);
    QCOMPARE(item->text(), caption);
    QCOMPARE(item->shortcut(), shortcut);
    QVERIFY(item->isEnabled() && !item->isCheckable());
    QVERIFY(f.named<QMenu>(menu)->actions().contains(item));
}

void TestForm1::menuShortcutsWorkFromEveryFocusableWidget()
{
    Form1Fixture f;
    // Watch the shortcuts reach their menu items without running the commands.
    QList<QAction*> items;
    for (QAction* item : f.form->findChildren<QAction*>())
        if (!item->shortcut().isEmpty()) {
            // Drops only the connections to the form. The spy created below is a receiver of its
            // own and still sees the signal.
            item->disconnect(f.form.get());
            items << item;
        }
    f.form->CmdPause->setEnabled(true);
    for (const QString& name : focusableNames()) {
        auto* widget = f.named<QWidget>(name);
        widget->setFocus();
        QCOMPARE(QApplication::focusWidget(), widget);
        for (QAction* item : items) {
            QSignalSpy triggered(item, &QAction::triggered);
            // Each shortcut in these menus is a single key combination, so its first one is all
            // there is to send.
            const QKeyCombination key = item->shortcut()[0];
            QTest::keyClick(widget, key.key(), key.keyboardModifiers());
            // Text boxes and lists handle some Ctrl combinations themselves, such as Ctrl+A or
            // Ctrl+V. If a widget keeps the key for itself, the count stays 0 and the message
            // names both the widget and the shortcut.
            QVERIFY2(triggered.count() == 1,
                     qPrintable(name + " swallowed " + item->shortcut().toString()));
        }
    }
}

void TestForm1::accessKeys_data()
{
    // CmdAdd has an underlined letter too but no row here, because it must not react to keys at
    // all; addButtonIgnoresTheKeyboard checks that.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::newRow("Alt+P Play") << "CmdPlay" << int(Qt::Key_P);
    QTest::newRow("Alt+S Stop") << "CmdStop" << int(Qt::Key_S);
    QTest::newRow("Alt+Z Minimize") << "Command1" << int(Qt::Key_Z);
    QTest::newRow("Alt+V Volume") << "Cmdvol" << int(Qt::Key_V);
    QTest::newRow("Alt+B About") << "CmdAbout" << int(Qt::Key_B);
    QTest::newRow("Alt+M Mute") << "CmdMute" << int(Qt::Key_M);
    QTest::newRow("Alt+R Rem") << "CmdRem" << int(Qt::Key_R);
    QTest::newRow("Alt+L Rem All") << "CmdClear" << int(Qt::Key_L);
}

void TestForm1::accessKeys()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    Form1Fixture f;
    auto* target = f.named<QPushButton>(button);
    // Keeps the command itself from running, so that Alt+Z, for one, does not minimise the window
    // under test.
    target->disconnect(f.form.get());
    QSignalSpy clicked(target, &QPushButton::clicked);
    // Sent to the list and not to the button, since an access key has to work wherever the focus
    // is.
    QTest::keyClick(f.form->List1, Qt::Key(key), Qt::AltModifier);
    // A button answers its access key with an animated click, which emits the signal a moment
    // later, so the count is polled.
    QTRY_COMPARE(clicked.count(), 1);
}

void TestForm1::pauseHasNoAccessKeyAfterLoad()
{
    Form1Fixture f;
    // A disabled button would ignore the key in any case. Only with Pause enabled does the missing
    // click show that it has no access key.
    f.form->CmdPause->setEnabled(true);
    f.form->CmdPause->disconnect(f.form.get());
    QSignalSpy clicked(f.form->CmdPause, &QPushButton::clicked);
    QTest::keyClick(f.form->List1, Qt::Key_E, Qt::AltModifier);
    QTest::qWait(50);
    QCOMPARE(clicked.count(), 0);
}

void TestForm1::addButtonIgnoresTheKeyboard()
{
    Form1Fixture f;
    // Tries each way a key could press the button: its access key from another control, then
    // Space, Return and the keypad's Enter with the focus on it.
    QTest::keyClick(f.form->List1, Qt::Key_A, Qt::AltModifier);
    f.form->CmdAdd->setFocus();
    QTest::keyClick(f.form->CmdAdd, Qt::Key_Space);
    QTest::keyClick(f.form->CmdAdd, Qt::Key_Return);
    QTest::keyClick(f.form->CmdAdd, Qt::Key_Enter, Qt::KeypadModifier);
    // Clicks made by keys come with a delay, so time has to pass before the closed menu proves
    // anything.
    QTest::qWait(200);
    QVERIFY(!f.form->addmenu->isVisible());
}

void TestForm1::addPopupOpensOnLeftReleaseOnly_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("opens");
    QTest::newRow("left") << int(Qt::LeftButton) << true;
    QTest::newRow("right") << int(Qt::RightButton) << false;
    QTest::newRow("middle") << int(Qt::MiddleButton) << false;
}

void TestForm1::addPopupOpensOnLeftReleaseOnly()
{
    QFETCH(int, button);
    QFETCH(bool, opens);
    Form1Fixture f;
    // 6 px = 90 twips right of and below the button's corner: the menu opens at
    // (4090, 2090) twips, which is (272.7, 139.3) px.
    const QPoint release(6, 6);
    // Only the release is sent, without a press. No click comes from that, so the menu has to open
    // on the release event itself.
    QTest::mouseRelease(f.form->CmdAdd, Qt::MouseButton(button), {}, release);
    QTRY_COMPARE(f.form->addmenu->isVisible(), opens);
    if (opens) {
        // The position above, rounded to whole pixels: 272.7 becomes 273 and 139.3 becomes 139.
        const QPoint expected = f.form->surface->mapToGlobal(QPoint(273, 139));
        QCOMPARE(f.form->addmenu->pos(), expected);
        f.form->addmenu->close();
    }
}

// The controls show what the player plays at (kept from the last run), as
// after the user's own moves; a level the player cannot tell is the one it
// starts with. Nothing is set back on the player.
void TestForm1::loadHandlerShowsThePlayersLevels_data()
{
    QTest::addColumn<int>("playerVolume");
    QTest::addColumn<int>("playerBalance");
    QTest::addColumn<bool>("muted");
    QTest::addColumn<QString>("failing"); // the read that fails, if any
    QTest::addColumn<int>("v");
    QTest::addColumn<QString>("volumeCaption");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("balanceCaption");
    QTest::newRow("full, centred: the right end")
        << 0 << 0 << false << "" << 2500 << "100 %" << 0 << "Center";
    // The slider shows the player's volume plus 2500: -1250 gives 1250, which is half of 2500 and
    // so "50 %". The balance is taken over as it is.
    QTest::newRow("half, left, muted") << -1250 << -600 << true << "" << 1250 << "50 %" << -600 << "Left";
    // 2500 - 6000 is -3500, below the slider's range, so it stops at 0.
    QTest::newRow("below the slider, right")
        << -6000 << 5000 << false << "" << 0 << "0 %" << 5000 << "Right";
    // 2500 + 300 is 2800, which is held at 2500. A balance of exactly 500 still counts as centred,
    // while the -600 above is already "Left".
    QTest::newRow("above full, balance at the centre's edge")
        << 300 << 500 << false << "" << 2500 << "100 %" << 500 << "Center";
    // The player's -1250 would give 1250, but as the read fails the control shows full volume. In
    // the next row a balance of 700 is likewise shown as 0.
    QTest::newRow("volume unreadable") << -1250 << 0 << false << "volume" << 2500 << "100 %" << 0 << "Center";
    QTest::newRow("balance unreadable") << -1250 << 700 << false << "balance" << 1250 << "50 %" << 0 << "Center";
    QTest::newRow("mute unreadable") << 0 << 0 << true << "mute" << 2500 << "100 %" << 0 << "Center";
}

void TestForm1::loadHandlerShowsThePlayersLevels()
{
    QFETCH(int, playerVolume);
    QFETCH(int, playerBalance);
    QFETCH(bool, muted);
    QFETCH(QString, failing);
    QFETCH(int, v);
    QFETCH(QString, volumeCaption);
    QFETCH(int, b);
    QFETCH(QString, balanceCaption);
    // The form is built by hand here because it reads the levels while it is being constructed, so
    // they have to be set beforehand. The form holds on to these three objects, and being declared
    // last it is destroyed first.
    FakeMediaPlayer player;
    RecordingPlatform platform;
    TableRegistry registry;
    player.reportedVolume = playerVolume;
    player.reportedBalance = playerBalance;
    player.muted = muted;
    if (!failing.isEmpty())
        player.failing.insert(failing);
    Form1 form(player, platform, registry);
    QCOMPARE(form.Slider3->value(), v);
    QCOMPARE(form.Label2->text(), volumeCaption);
    // The red of the label follows the slider: 2500 gives 250, 1250 gives 125, and 0 gives black.
    QCOMPARE(form.Label2->palette().color(QPalette::WindowText), QColor(v / 10, 0, 0));
    QCOMPARE(form.Slider2->value(), b);
    QCOMPARE(form.Label4->text(), balanceCaption);
    // When the mute cannot be read the button stays up, even though the player is in fact muted in
    // that row.
    QCOMPARE(form.CmdMute->isChecked(), muted && failing != "mute");
    QCOMPARE(form.CmdMute->text(), QString("&Mute"));
    QCOMPARE(form.CmdPause->text(), QString("Pause"));
    // Looks for the setters by name in the whole record of calls, whatever value they were given.
    // Writing a level back while loading would overwrite the player's own with a clamped one.
    for (const QString set : {"setVolume", "setBalance", "setMute"})
        QVERIFY2(!player.calls.join(' ').contains(set), qPrintable(player.calls.join(' ')));
    // A level that cannot be read must not greet the user with a message box.
    QVERIFY(platform.messages.isEmpty());
}

void TestForm1::slidersScrollOnlyWhenTheUserMovesThem()
{
    Form1Fixture f;
    FormsSlider* slider = f.form->Slider2;
    // Without the form's handler only the slider's own rule is tested: Scroll fires for the user's
    // moves and stays silent for changes made by code.
    slider->disconnect(f.form.get());
    QSignalSpy scrolled(slider, &FormsSlider::Scroll);
    slider->setValue(100);
    slider->setRange(-5000, 5000);
    QCOMPARE(scrolled.count(), 0);
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(scrolled.count(), 1);
    // 100 plus the single step of 1.
    QCOMPARE(slider->value(), 101);
    QTest::keyClick(slider, Qt::Key_PageUp);
    QCOMPARE(scrolled.count(), 2);
    // Puts the slider at its maximum from code, which does not count as a move, so that the next
    // key has nowhere to go.
    slider->setValue(5000);
    QTest::keyClick(slider, Qt::Key_Right); // at the end: nothing moves, nothing fires
    QCOMPARE(scrolled.count(), 2);
    slider->setValue(0);
    QCOMPARE(scrolled.count(), 2);
}

void TestForm1::minimizeLeavesPlaybackAlone()
{
    Form1Fixture f;
    // Forgets the calls made while the window opened, so anything recorded from here on comes from
    // minimising.
    f.player.calls.clear();
    QTest::keyClick(f.form->List1, Qt::Key_Z, Qt::ControlModifier);
    // The window system may confirm the new state only later, hence the polling.
    QTRY_VERIFY(f.form->isMinimized());
    QVERIFY(f.player.calls.isEmpty());
}

void TestForm1::handlerFailureIsShownAndProgramGoesOn()
{
    Form1Fixture f;
    // Stands for any event handler whose player call fails. guarded has to catch the exception and
    // show its text; if it escaped, the test would end here.
    f.form->guarded([] { throw MediaPlayerError("the device went away"); });
    QCOMPARE(f.platform.messages.size(), 1);
    QVERIFY(f.platform.messages[0].text.contains("the device went away"));
    QCOMPARE(f.platform.messages[0].title, QString("Error"));
    QVERIFY(f.form->isVisible());
}

void TestForm1::enterClicksTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // CmdPause is missing because it is disabled at opening, and CmdAdd because it must ignore
    // keys. The other twelve get two rows each, as Qt reports Return and the keypad's Enter as
    // different keys.
    const QStringList buttons{"CmdPlay", "CmdStop", "Cmdvol", "CmdAbout", "Command1", "CmdMute",
                              "CmdClear", "CmdRem", "CmdLoadList", "CmdSaveList", "CmdSysinfo", "CmdOnTop"};
    for (const QString& button : buttons) {
        QTest::newRow(qPrintable(button + " Return")) << button << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow(qPrintable(button + " keypad Enter")) << button << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
}

void TestForm1::enterClicksTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Form1Fixture f;
    auto* focused = f.named<QPushButton>(button);
    // The form's handlers stay connected here, so each button also runs its command.
    QSignalSpy clicked(focused, &QPushButton::clicked);
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(clicked.count(), 1);
    // Waits past the first click and counts again: a key handled twice, once by the button and
    // once by the window, would show up as a second click.
    QTest::qWait(150);
    QCOMPARE(clicked.count(), 1);
}

void TestForm1::menuBarTakesTheKeyboard_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("opening");
    QTest::addColumn<bool>("styleWithoutAltTap");
    // Four ways to open the menu, each with the default style and with the one that leaves Alt
    // alone, which makes eight rows.
    for (const bool plain : {false, true}) {
        const QString style = plain ? QStringLiteral(", style without Alt navigation") : QString();
        QTest::newRow(qPrintable("Alt tap, Down" + style)) << "Alt" << int(Qt::Key_Down) << plain;
        QTest::newRow(qPrintable("Alt tap, Enter" + style)) << "Alt" << int(Qt::Key_Return) << plain;
        QTest::newRow(qPrintable("F10, Down" + style)) << "F10" << int(Qt::Key_Down) << plain;
        QTest::newRow(qPrintable("F10, Enter" + style)) << "F10" << int(Qt::Key_Return) << plain;
    }
}

// The hidden Add popup's menu comes first in the bar; the first one shown is File.
void TestForm1::menuBarTakesTheKeyboard()
{
    QFETCH(QString, how);
    QFETCH(int, opening);
    QFETCH(bool, styleWithoutAltTap);
    // Declared before the fixture, so the window is built under the chosen style and is already
    // gone when the old style is put back.
    std::optional<ApplicationStyle> style;
    if (styleWithoutAltTap)
        style.emplace(new NoAltKeyNavigationStyle);
    Form1Fixture f;
    QMenuBar* bar = f.form->menuBar();
    f.form->List1->setFocus();
    if (how == "Alt") {
        QTest::keyPress(f.form->List1, Qt::Key_Alt, Qt::AltModifier);
        // The release follows the press with no key between them, and that is what makes it a tap.
        // altWithAnotherKeyLeavesTheMenuBar covers the other case.
        QTest::keyRelease(f.form->List1, Qt::Key_Alt);
    } else {
        QTest::keyClick(f.form->List1, Qt::Key_F10);
    }
    QCOMPARE(bar->activeAction(), f.form->mnufile->menuAction());
    QVERIFY(bar->hasFocus());
    // The first step only highlights the File title; the menu itself opens with the Down or Enter
    // sent next.
    QVERIFY(!f.form->mnufile->isVisible());
    QTest::keyClick(bar, Qt::Key(opening));
    QTRY_VERIFY(f.form->mnufile->isVisible());
    QVERIFY(f.platform.messages.isEmpty());
    f.form->mnufile->close();
}

void TestForm1::altWithAnotherKeyLeavesTheMenuBar()
{
    Form1Fixture f;
    f.form->List1->setFocus();
    QTest::keyPress(f.form->List1, Qt::Key_Alt, Qt::AltModifier);
    // None of the access keys tested above uses Q, so no button reacts. A key pressed while Alt is
    // down still has to cancel the tap, and the focus stays on the list.
    QTest::keyClick(f.form->List1, Qt::Key_Q, Qt::AltModifier);
    QTest::keyRelease(f.form->List1, Qt::Key_Alt);
    QCOMPARE(f.form->menuBar()->activeAction(), nullptr);
    QCOMPARE(QApplication::focusWidget(), f.form->List1);
}

void TestForm1::screenReaderNames_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("Slider1") << "Slider1" << "Position";
    QTest::newRow("TxtTime") << "TxtTime" << "Elapsed time";
    QTest::newRow("Text1") << "Text1" << "Current file";
    QTest::newRow("List1") << "List1" << "Playlist";
    QTest::newRow("Slider3") << "Slider3" << "Volume";
    QTest::newRow("Slider2") << "Slider2" << "Balance";
    // The caption of this box is written "Keep On Top", so the expected name shows that it was set
    // separately and not taken from the caption.
    QTest::newRow("Check3") << "Check3" << "Keep on top";
}

void TestForm1::screenReaderNames()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    Form1Fixture f;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(f.named<QWidget>(control));
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
}

// The button is pressed while the player is muted, however the mute came;
// a screen reader hears it as the button's state.
void TestForm1::muteStateIsPressed()
{
    Form1Fixture f;
    QAccessibleInterface* mute = QAccessible::queryAccessibleInterface(f.form->CmdMute);
    QVERIFY(mute);
    // Only a checkable button has a pressed state that a screen reader can announce.
    QVERIFY(mute->state().checkable);
    QVERIFY(!mute->state().checked);
    // The button starts unpressed, so three clicks give muted, unmuted, muted. The player, the
    // button and the accessible state must agree after each one.
    for (const bool expected : {true, false, true}) {
        QTest::mouseClick(f.form->CmdMute, Qt::LeftButton);
        QCOMPARE(f.player.muted, expected);
        QCOMPARE(f.form->CmdMute->isChecked(), expected);
        QCOMPARE(bool(mute->state().checked), expected);
    }
    // The loop left the player muted, so the menu item has to release the button, and Alt+M then
    // presses it again. All three routes must keep the button in step.
    f.form->mnuMute->trigger();
    QVERIFY(!f.form->CmdMute->isChecked());
    QTest::keyClick(f.form->List1, Qt::Key_M, Qt::AltModifier);
    // Polled because an access key clicks the button with a delay, unlike the mouse click and the
    // menu item above.
    QTRY_VERIFY(f.player.muted);
    QVERIFY(f.form->CmdMute->isChecked());
    QCOMPARE(f.form->CmdMute->text(), QString("&Mute"));
}

// The value and the description are the words (the description is what
// Qt's AT-SPI bridge passes on); the name stays the control's.
void TestForm1::slidersAreReadInWords_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("words");
    // 1250 of 2500 is 50 percent. The level is 1250 - 2500 = -1250 hundredths of a decibel, read
    // as 12.5 dB behind a real minus sign, U+2212, and not a hyphen.
    QTest::newRow("volume") << "Slider3" << 1250 << 2500 << "Volume" << QString("50 percent, \u221212.5 dB");
    // The balance is in hundredths of a decibel too: 600 becomes 6 dB, and the sign becomes the
    // word for the side.
    QTest::newRow("balance") << "Slider2" << -600 << 5000 << "Balance" << "left 6 dB";
    QTest::newRow("balance centred") << "Slider2" << 0 << 5000 << "Balance" << "center";
    // 65 seconds are 1 minute 5, and 252 are 4 times 60 plus 12. The second time ends without its
    // unit.
    QTest::newRow("position") << "Slider1" << 65 << 252 << "Position" << "1 minute 5 seconds of 4 minutes 12";
}

void TestForm1::slidersAreReadInWords()
{
    QFETCH(QString, slider);
    QFETCH(int, value);
    QFETCH(int, maximum);
    QFETCH(QString, name);
    QFETCH(QString, words);
    Form1Fixture f;
    auto* control = f.named<FormsSlider>(slider);
    // The maximum has to be raised before the value is set. Slider1 opens with a maximum of 10, so
    // a value of 65 set first would be cut to 10.
    control->setMaximum(maximum);
    control->setValue(value);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Slider);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Value), words);
    QCOMPARE(accessible->text(QAccessible::Description), words);
    // The plain numbers remain available beside the words, for tools that work with the range.
    QCOMPARE(accessible->valueInterface()->currentValue().toInt(), value);
    QCOMPARE(accessible->valueInterface()->maximumValue().toInt(), maximum);
}

void TestForm1::boxesAreTheLabelsOfTheirSliders_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("slider");
    QTest::newRow("the volume's percentage") << "Label2" << "Slider3";
    QTest::newRow("the word Volume") << "Label" << "Slider3";
    QTest::newRow("the balance's side") << "Label4" << "Slider2";
    QTest::newRow("the elapsed time") << "TxtTime" << "Slider1";
}

void TestForm1::boxesAreTheLabelsOfTheirSliders()
{
    QFETCH(QString, box);
    QFETCH(QString, slider);
    Form1Fixture f;
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(f.named<QWidget>(box));
    // Collects what the slider names as its labels. Qt keeps one accessible interface for each
    // object, so the pointers can be compared directly with that of the box.
    auto labelsOf = [&](const QString& name) {
        QList<QAccessibleInterface*> labels;
        for (const auto& [related, relation] :
             QAccessible::queryAccessibleInterface(f.named<QWidget>(name))->relations(QAccessible::Label))
            labels.append(related);
        return labels;
    };
    // All three sliders are asked, so the box must belong to its own slider and to neither of the
    // others.
    for (const QString other : {"Slider1", "Slider2", "Slider3"})
        QCOMPARE(labelsOf(other).contains(label), other == slider);
}

// A value a screen reader sets is the user's move: the handler runs, so the
// player and the labels follow, as they do for a move of the mouse.
void TestForm1::screenReaderMovesASliderAsTheUser()
{
    Form1Fixture f;
    f.player.calls.clear();
    QAccessible::queryAccessibleInterface(f.form->Slider3)->valueInterface()->setCurrentValue(1250);
    // Below the minimum on purpose: the slider stops at -5000, and that is the figure the player
    // must receive. The volume above arrives as 1250 - 2500 = -1250.
    QAccessible::queryAccessibleInterface(f.form->Slider2)->valueInterface()->setCurrentValue(-9000);
    QCOMPARE(f.player.calls, (QStringList{"setVolume(-1250)", "setBalance(-5000)"}));
    QCOMPARE(f.form->Label2->text(), QString("50 %"));
    QCOMPARE(f.form->Label4->text(), QString("Left"));
    // The slider already stands at -5000 after the clamping, so this request changes nothing and
    // must not reach the player.
    QAccessible::queryAccessibleInterface(f.form->Slider2)->valueInterface()->setCurrentValue(-5000);
    QCOMPARE(f.player.calls.size(), 2); // the same value moves nothing
    // The request before this one moved nothing. It must not leave the slider still expecting a
    // user's move, or this change from code would be passed on as one.
    f.form->Slider2->setValue(100);
    QCOMPARE(f.player.calls.size(), 2); // nor does the code's own setting after it
}

QTEST_MAIN(TestForm1)
#include "test_form1.moc"
