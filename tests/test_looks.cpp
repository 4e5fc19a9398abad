// How the windows look: captions that fit their boxes, one font mapping, the
// design's colours only where the design sets them, and outside text shown as
// plain text in every box.
#include "controls/urllink.h"
#include "platform/forms/form_colours_and_fonts.h"
#include "platform/forms/forms_slider.h"
#include "platform/forms/forms_text_box.h"
#include "platform/qt_platform_services.h"
#include "platform/url_opener.h"
#include "player/media_player.h"
#include "playlist/form3.h"
#include "playlist/playlist_entries.h"
#include "support/form1_fixture.h"
#include "support/modal_driver.h"
#include "utilities/form2.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOption>
#include <QTest>
#include <QTextDocument>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {
// Red lies behind Form1's option buttons and frames, DarkGrey behind Check3 and the drive list,
// and Green is the text on both.
const QColor Red(255, 0, 0), Green(0, 255, 0), DarkGrey(64, 64, 64);

// The three windows, opened once for the measuring tests.
struct Windows {
    // Members are made in this order and destroyed in reverse. Form3 is built from main.form, so
    // main has to stay ahead of folders.
    Form1Fixture main;
    Form2 about;
    Form3 folders{*main.form};

    // Any name other than Form2 and Form3 gives Form1, so a misspelt window in a row shows up only
    // when its control is not found.
    QWidget* window(const QString& name)
    {
        if (name == QLatin1String("Form2"))
            return &about;
        if (name == QLatin1String("Form3"))
            return &folders;
        return main.form.get();
    }
};

// What a text needs of its control's box and what the box offers; a height
// of 0 means only the width is at stake (one-line captions).
struct Fit {
    QSize needed, available;
    bool fits() const { return needed.width() <= available.width() && needed.height() <= available.height(); }
};

// Measures the given text without setting it, so the button keeps its own caption. The needed
// height is 0: only the width is judged.
Fit buttonFit(QPushButton& button, const QString& text)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    const QStyle* style = button.style();
    // The caption and the style's margins; not sizeHint(), which adds the
    // style's minimum button width.
    const int margins = style->pixelMetric(QStyle::PM_ButtonMargin, &option, &button)
                        + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &button);
    // The mnemonic flag leaves the "&" out of the width: "Minimi&ze" is measured as "Minimize".
    const int caption = QFontMetrics(button.font()).size(Qt::TextShowMnemonic, text).width();
    return {{caption + margins, 0}, button.size()};
}

Fit labelFit(QLabel& label, const QString& text)
{
    // The text stays on the shared window after the measuring, and the caller relies on it being
    // really set to see whether the label resizes itself.
    label.setText(text);
    const QRect box = label.contentsRect();
    const QFontMetrics metrics(label.font());
    if (label.wordWrap()) {
        // Every line but the last takes its full line; of the last only the
        // ink counts, not the face's leading and descent below it.
        const QRect lines = metrics.boundingRect(box, Qt::TextWordWrap | label.alignment(), text);
        // With a line height of 14 and ink 9 high, for example, 5 is taken off the height of the
        // wrapped lines.
        const int unusedBelowInk = metrics.height() - metrics.tightBoundingRect(text).height();
        return {{lines.width(), lines.height() - unusedBelowInk}, box.size()};
    }
    // Trailing blanks ("Volume    ") draw nothing.
    QString drawn = text;
    while (drawn.endsWith(QLatin1Char(' ')))
        drawn.chop(1);
    return {{metrics.horizontalAdvance(drawn), 0}, box.size()};
}

// Picks the way of measuring by the kind of control. A push button is also a QAbstractButton, so
// it has to be tested for first; what reaches the third test is an option button or a check box.
Fit fitOf(QWidget& widget, const QString& text)
{
    if (auto* button = qobject_cast<QPushButton*>(&widget))
        return buttonFit(*button, text);
    if (auto* label = qobject_cast<QLabel*>(&widget))
        return labelFit(*label, text);
    if (auto* option = qobject_cast<QAbstractButton*>(&widget)) {
        // sizeHint() measures the widget's own caption, so the text must be set before asking,
        // unlike for a push button.
        option->setText(text);
        return {{option->sizeHint().width(), 0}, option->size()};
    }
    // Nothing checks this cast: a control that is neither a button nor a label must be a group
    // box. A row for another kind of control needs its own branch above.
    auto& frame = static_cast<QGroupBox&>(widget);
    frame.setTitle(text);
    return {{frame.minimumSizeHint().width(), 0}, frame.size()};
}

// Every role a control can paint with.
const QList<QPalette::ColorRole> PaintRoles{
    QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text, QPalette::Button,
    QPalette::ButtonText, QPalette::Light, QPalette::Dark, QPalette::Mid, QPalette::Shadow,
    QPalette::Highlight, QPalette::HighlightedText};

// Lists each colour that is not the one the application gives this class of widget, as group/role
// numbers. Window differing in the active group reads "0/10"; an empty list means that all of them
// agree.
QStringList rolesThatDiffer(const QWidget& widget, const QList<QPalette::ColorRole>& roles)
{
    const QPalette system = QApplication::palette(&widget);
    QStringList differ;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (auto role : roles)
            if (widget.palette().color(group, role) != system.color(group, role))
                differ << QStringLiteral("%1/%2").arg(int(group)).arg(int(role));
    return differ;
}

// The widget drawn while its window is the active one.
QImage grabActive(QWidget& widget)
{
    // A control cannot be active by itself; the state belongs to its window. Styles may draw an
    // inactive window in other colours, and two pictures can be compared only if both were taken
    // in the same state.
    QWidget* window = widget.window();
    window->show();
    window->activateWindow();
    // A failure here only warns and the picture is taken all the same, so look for this warning
    // first when a colour test fails.
    if (!QTest::qWaitForWindowActive(window))
        qWarning("window did not become active");
    return widget.grab().toImage();
}

// The rectangle is in the button's own coordinates, the same as those of a picture grabbed from
// it, and can be used on either without shifting.
QRect indicatorRect(QAbstractButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    const bool radio = qobject_cast<QRadioButton*>(&button);
    return button.style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator
                                                : QStyle::SE_CheckBoxIndicator,
                                          &option, &button);
}

// An option button or check box as the platform draws it: the same kind,
// caption and state on a plain window.
QImage referenceIndicator(const QAbstractButton& designed)
{
    // Declared before the button so that it is destroyed after it: the button then takes itself
    // off its parent, which would otherwise delete it a second time.
    QWidget plain;
    std::unique_ptr<QAbstractButton> button;
    if (qobject_cast<const QRadioButton*>(&designed))
        button = std::make_unique<QRadioButton>(designed.text(), &plain);
    else
        button = std::make_unique<QCheckBox>(designed.text(), &plain);
    // The same geometry and font put the indicator on the same pixels as in the designed control,
    // since the two pictures are compared pixel by pixel.
    button->setGeometry(designed.geometry());
    button->setChecked(designed.isChecked());
    // The pressed state is copied as it is at this moment, so the caller must still be holding the
    // designed button down.
    button->setDown(designed.isDown());
    button->setFont(designed.font());
    plain.resize(designed.parentWidget()->size());
    return grabActive(*button);
}

// A frame as the platform draws it: the same size and caption on a plain window.
QImage referenceFrame(const QGroupBox& designed)
{
    QWidget plain;
    QGroupBox frame(designed.title(), &plain);
    frame.setGeometry(designed.geometry());
    frame.setFont(designed.font());
    // As large as the designed frame's parent, so that the frame at its copied position lies
    // inside the window.
    plain.resize(designed.parentWidget()->size());
    return grabActive(frame);
}

// initFrom() fills in only what every widget has. The title, its alignment and the parts wanted
// must be added, or the style could not place the caption rectangle the frame test asks for.
QStyleOptionGroupBox frameOption(const QGroupBox& frame)
{
    QStyleOptionGroupBox option;
    option.initFrom(&frame);
    option.text = frame.title();
    option.lineWidth = 1;
    option.textAlignment = frame.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return option;
}

// The tolerance holds for each channel by itself and alpha is not looked at. With 24, DarkGrey's
// 64 accepts 40 to 88 in each of red, green and blue.
bool nearly(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Within `area`, the first pixel where `shown` is not what the platform draws
// on a plain window (`reference`): the platform's pixel where it draws one,
// the design's `back` where the reference shows one of the `unpainted`
// colours. Empty when every pixel is, each channel to within 2 (blending a
// translucent pixmap rounds either way); the count of drawn pixels compared
// is added to `drawn`.
QString firstDifference(const QImage& shown, const QImage& reference, const QList<QColor>& unpainted,
                        const QColor& back, const QRegion& area, int& drawn)
{
    QString first;
    int differing = 0;
    // Cutting the area to the picture keeps the reads from `shown` in range. The reference is not
    // checked, so it must be at least as large.
    for (const QRect& rect : area & QRegion(shown.rect()))
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor platform = reference.pixelColor(x, y);
                // This match is exact, without the tolerance: a platform pixel even one step off
                // an unpainted colour counts as drawn and is expected unchanged.
                const bool painted = !unpainted.contains(platform);
                drawn += painted;
                const QColor expected = painted ? platform : back;
                // Where the reference shows a bare window and `back` is Red, (253, 0, 0) passes
                // and (252, 0, 0) is counted as differing.
                if (nearly(shown.pixelColor(x, y), expected, 2))
                    continue;
                // Only the first differing pixel is described; the later ones add to the count
                // alone.
                if (differing++ == 0)
                    first = QStringLiteral("(%1, %2) is %3, not %4").arg(x).arg(y)
                                .arg(shown.pixelColor(x, y).name(), expected.name());
            }
    return differing == 0 ? QString() : QStringLiteral("%1 of the pixels differ; %2").arg(differing).arg(first);
}

// Counts text pixels including softened edges. Green half blended over DarkGrey is about (32, 160,
// 32) and counts; half blended over Red it is about (128, 128, 0) and does not, nor do the two
// backgrounds themselves.
int countGreenish(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += pixel.green() > 150 && pixel.red() < 100 && pixel.blue() < 100;
        }
    return count;
}

class RaisingOpener : public UrlOpener {
public:
    explicit RaisingOpener(QString description) : description_(std::move(description)) {}
    // Fails on every address; the 5 comes back as "(Error 5)" in the message that the link test
    // expects.
    bool open(const QString&) override { throw UrlOpenError(description_, 5); }

private:
    QString description_;
};

struct SeenText {
    QString className, text, labelText, labelFamily;
    // Both start as AutoText, so a test that expects PlainText fails when no box was recorded at
    // all.
    Qt::TextFormat format = Qt::AutoText, labelFormat = Qt::AutoText;
};

// Records the box's text and how its label renders it, then closes the box.
void recordShownText(SeenText& seen)
{
    // Must be arranged before the box opens, because the call that opens a modal box does not
    // return until it is closed. `seen` is held by reference and has to live until then.
    whenModalOpens([&seen](QWidget& modal) {
        seen.className = QString::fromLatin1(modal.metaObject()->className());
        // Qt's own object name for the label that carries a message box's text; asking for just
        // any label could find the one with the icon.
        QLabel* label = modal.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
            seen.text = box->text();
            seen.format = box->textFormat();
        } else {
            // Other dialogs have no label of that name, so their first label is taken, which for
            // the input box is its prompt.
            label = modal.findChild<QLabel*>();
        }
        if (label) {
            seen.labelText = label->text();
            seen.labelFormat = label->textFormat();
            // The family really used after font matching, not the one asked for, which need not be
            // installed.
            seen.labelFamily = QFontInfo(label->font()).family();
        }
        // Ends the dialog's own event loop; without it the call under test would never return.
        if (auto* dialog = qobject_cast<QDialog*>(&modal))
            dialog->reject();
    });
}

void addHostileTexts()
{
    QTest::addColumn<QString>("hostile");
    QTest::newRow("link") << QStringLiteral("/music/<a href=\"file:///etc/passwd\">click</a>.mp3");
    QTest::newRow("image") << QStringLiteral("/music/<img src=\"/usr/share/icons/hicolor/48x48/apps/x.png\">.mp3");
    QTest::newRow("heading") << QStringLiteral("/music/<h1><font color=red>big</font></h1>.mp3");
    // Read as markup this would show "Tom & Jerry" with the tag gone, so comparing the shown text
    // with the raw text tells the two apart.
    QTest::newRow("entity") << QStringLiteral("/music/Tom &amp; Jerry <b>.mp3");
}
}

class TestLooks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void captionsFitTheirBoxes_data();
    void captionsFitTheirBoxes();
    void everyWindowMapsTheDefaultFace_data();
    void everyWindowMapsTheDefaultFace();
    void platformBoxesShowTheDefaultFace_data();
    void platformBoxesShowTheDefaultFace();
    void undesignedControlsKeepSystemColours_data();
    void undesignedControlsKeepSystemColours();
    void captionedIndicatorsKeepSystemColours_data();
    void captionedIndicatorsKeepSystemColours();
    void indicatorsAreDrawnInSystemColours_data();
    void indicatorsAreDrawnInSystemColours();
    void framesAreDrawnInSystemColours_data();
    void framesAreDrawnInSystemColours();
    void menuBarAndButtonsAreDrawnInSystemColours();
    void driveListIsDarkGreyWithGreenText();
    void newPositionRepaintsOnlyTheSlider();
    void positionOnTheSamePixelsRepaintsNothing();
    void newTimeRepaintsOnlyTheChangedCharacters_data();
    void newTimeRepaintsOnlyTheChangedCharacters();
    void endOfTrackFailureShowsTheEntryLiterally_data();
    void endOfTrackFailureShowsTheEntryLiterally();
    void linkFailureShowsTheTargetLiterally_data();
    void linkFailureShowsTheTargetLiterally();
    void linkToolTipShowsTheURLLiterally_data();
    void linkToolTipShowsTheURLLiterally();
    void inputBoxShowsItsPromptLiterally_data();
    void inputBoxShowsItsPromptLiterally();

private:
    // Shared by the tests that do not build a form of their own: captions, slider ranges and
    // values set by one test are still there in the next.
    std::unique_ptr<Windows> windows_;
};

void TestLooks::initTestCase()
{
    // Comes before the first window is made: the font tests expect windows, popup menus and
    // platform boxes alike to show the face that Form1 has.
    design::useWindowFontEverywhere();
    windows_ = std::make_unique<Windows>();
}

void TestLooks::cleanupTestCase()
{
    // Runs after the last test, while the application object that widgets need is still there.
    windows_.reset();
}

void TestLooks::captionsFitTheirBoxes_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    // All three values go into the row's name, which keeps apart the rows that measure several
    // captions on one control, such as the three of CmdPause.
    auto row = [](const char* window, const char* control, const QString& text) {
        QTest::addRow("%s %s \"%s\"", window, control, qPrintable(text)) << window << control << text;
    };
    const std::pair<const char*, const char*> form1Captions[]{
        {"OptNON", "None"},           {"OptRes", "Resume"},          {"OptRND", "Random"},
        {"CmdOnTop", "Keep On Top"},  {"CmdSysinfo", "System Info"}, {"Frame1", "Options"},
        {"Frame2", "PlayList"},       {"CmdAbout", "A&bout"},        {"Cmdvol", "&Volume"},
        {"Command1", "Minimi&ze"},    {"CmdStop", "&Stop"},          {"CmdPause", "Paus&e"},
        {"CmdPause", "Pause"},        {"CmdPause", "Resume"},        {"CmdPlay", "&Play"},
        {"Check3", "Keep On Top"},    {"CmdMute", "&Mute"},          {"Label4", "Center"},
        {"Label4", "Left"},           {"Label4", "Right"},           {"Label", "Volume    "},
        {"Label2", "0%"},             {"CmdSaveList", "Save List"},  {"CmdLoadList", "Load Playlist"},
        {"CmdClear", "Rem A&ll"},     {"CmdRem", "&Rem"},            {"CmdAdd", "&Add"}};
    for (const auto& [control, caption] : form1Captions)
        row("Form1", control, QString::fromLatin1(caption));
    // 101 rows, "0 %" to "100 %", with a blank before the sign, unlike the "0%" in the table
    // above.
    for (int percent = 0; percent <= 100; ++percent)
        row("Form1", "Label2", QStringLiteral("%1 %").arg(percent));
    // The captions are read from a box made just for this, so a text changed in Form2 is measured
    // without editing a table here. The rows keep copies, and the box goes when the function ends.
    Form2 about;
    for (auto* label : about.findChildren<QLabel*>())
        row("Form2", qPrintable(label->objectName()), label->text());
    row("Form2", "Command1", about.Command1->text());
    row("Form3", "CmdOk", QStringLiteral("Ok"));
    row("Form3", "CmdCancel", QStringLiteral("Cancel"));
}

void TestLooks::captionsFitTheirBoxes()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, text);
    auto* widget = windows_->window(window)->findChild<QWidget*>(control);
    QVERIFY2(widget, qPrintable(control));
    // Taken before fitOf(), which sets the text on labels, option buttons and frames. The
    // comparison at the end then shows that no control resized itself to its caption, which would
    // make any text seem to fit.
    const QRect designed = widget->geometry();
    const Fit fit = fitOf(*widget, text);
    QVERIFY2(fit.fits(), qPrintable(QStringLiteral("needs %1 x %2 px, the box has %3 x %4")
                                        .arg(fit.needed.width()).arg(fit.needed.height())
                                        .arg(fit.available.width()).arg(fit.available.height())));
    QCOMPARE(widget->geometry(), designed);
}

void TestLooks::everyWindowMapsTheDefaultFace_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::newRow("Form1 button") << "Form1" << "CmdPlay";
    QTest::newRow("Form1 label") << "Form1" << "Label2";
    QTest::newRow("About box label") << "Form2" << "frmAbout";
    QTest::newRow("About box button") << "Form2" << "Command1";
    QTest::newRow("Form3 button") << "Form3" << "CmdOk";
    QTest::newRow("Form3 folder list") << "Form3" << "Dir1";
    QTest::newRow("Form3 drive list") << "Form3" << "Drive1";
    // Popup menus are windows of their own: they take the application's font.
    QTest::newRow("Form1 File menu") << "Form1" << "mnufile";
    QTest::newRow("Form1 Options menu") << "Form1" << "mnuoptions";
    QTest::newRow("Form1 add menu") << "Form1" << "addmenu";
}

void TestLooks::everyWindowMapsTheDefaultFace()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    auto* widget = windows_->window(window)->findChild<QWidget*>(control);
    QVERIFY(widget);
    // Form1's default face, the Windows default face mapped once.
    const QFont expected = windows_->main.form->font();
    // Two fonts that ask for different families can still resolve to one face, and the other way
    // round, so the resolved families are compared.
    const QFontInfo shown(widget->font());
    QCOMPARE(shown.family(), QFontInfo(expected).family());
    QCOMPARE(widget->font().pointSizeF(), 8.25);
    QCOMPARE(widget->font().stretch(), expected.stretch());
    // The same measured width for the same text also catches a difference that family, size and
    // stretch do not show.
    QCOMPARE(QFontMetrics(widget->font()).horizontalAdvance("100 %"),
             QFontMetrics(expected).horizontalAdvance("100 %"));
}

void TestLooks::platformBoxesShowTheDefaultFace_data()
{
    QTest::addColumn<std::function<void(QtPlatformServices&)>>("show");
    QTest::addColumn<QString>("className");
    // The wrapping std::function gives exactly the type named in addColumn(). A bare lambda has a
    // type of its own, which Qt Test would refuse for this column.
    QTest::newRow("message box") << std::function([](QtPlatformServices& platform) {
        platform.messageBox(QStringLiteral("File Not Found"), kExclamation, kErrorTitle);
    }) << "QMessageBox";
    QTest::newRow("input box") << std::function([](QtPlatformServices& platform) {
        platform.inputBox(QStringLiteral("Name of the list"), QStringLiteral("ListName"));
    }) << "QInputDialog";
    QTest::newRow("file dialog") << std::function([](QtPlatformServices& platform) {
        platform.showOpen(QStringLiteral("Load your MP3."), QStringLiteral("MP3 files|*.mp3"),
                          PlatformServices::OpenDialog::AddFile);
    }) << "RegularFileDialog";
}

void TestLooks::platformBoxesShowTheDefaultFace()
{
    QFETCH(std::function<void(QtPlatformServices&)>, show);
    QFETCH(QString, className);
    SeenText seen;
    recordShownText(seen);
    QtPlatformServices platform;
    // Blocks until the recorder has closed the box, so `seen` is complete on the next line.
    show(platform);
    QCOMPARE(seen.className, className);
    QCOMPARE(seen.labelFamily, QFontInfo(windows_->main.form->font()).family());
}

void TestLooks::undesignedControlsKeepSystemColours_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    for (const char* name : {"CmdOnTop", "CmdSysinfo", "CmdAbout", "Cmdvol", "Command1", "CmdStop",
                             "CmdPause", "CmdPlay", "CmdMute", "CmdSaveList", "CmdLoadList",
                             "CmdClear", "CmdRem", "CmdAdd", "Slider1", "Slider2", "Slider3"})
        QTest::addRow("Form1 %s", name) << "Form1" << name;
    // An empty control name stands for the menu bar, which the test fetches through menuBar() and
    // not by name.
    QTest::newRow("Form1 menu bar") << "Form1" << "";
    QTest::newRow("Form1 List1 scroll bar") << "Form1" << "List1 scroll bar";
    QTest::newRow("Form3 Dir1 scroll bar") << "Form3" << "Dir1 scroll bar";
    QTest::newRow("Form3 CmdOk") << "Form3" << "CmdOk";
    QTest::newRow("Form3 CmdCancel") << "Form3" << "CmdCancel";
}

void TestLooks::undesignedControlsKeepSystemColours()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    // Only the part before the first blank is the object's name: "List1 scroll bar" looks for
    // List1, while "CmdOk" is used whole.
    QWidget* widget = control.isEmpty() ? windows_->main.form->menuBar()
                                        : windows_->window(window)->findChild<QWidget*>(control.section(' ', 0, 0));
    QVERIFY(widget);
    // The cast is unchecked: a row ending in "scroll bar" must name a control that is a scroll
    // area.
    if (control.endsWith(QLatin1String("scroll bar")))
        widget = static_cast<QAbstractScrollArea*>(widget)->verticalScrollBar();
    // Compared with an empty list rather than asked whether it is empty, so that a failure prints
    // a role that differs.
    QCOMPARE(rolesThatDiffer(*widget, PaintRoles), QStringList());
}

void TestLooks::captionedIndicatorsKeepSystemColours_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QColor>("back");
    QTest::newRow("OptNON") << "OptNON" << Red;
    QTest::newRow("OptRes") << "OptRes" << Red;
    QTest::newRow("OptRND") << "OptRND" << Red;
    QTest::newRow("Check3") << "Check3" << DarkGrey;
}

void TestLooks::captionedIndicatorsKeepSystemColours()
{
    QFETCH(QString, control);
    QFETCH(QColor, back);
    auto* widget = windows_->main.named<QWidget>(control);
    QVERIFY(widget);
    // Each group has its own colours: one set only for the active group would change as soon as
    // the window lost the focus.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(widget->palette().color(group, QPalette::Window), back);
        QCOMPARE(widget->palette().color(group, QPalette::WindowText), Green);
    }
    // Without this a child widget does not paint its Window colour, and the palette checked above
    // would not show behind the caption.
    QVERIFY(widget->autoFillBackground());
    QList<QPalette::ColorRole> indicatorRoles = PaintRoles;
    // Window and WindowText are the design's, as checked above. The rest are left for the style to
    // draw the indicator with, and must be the system's.
    indicatorRoles.removeAll(QPalette::Window);
    indicatorRoles.removeAll(QPalette::WindowText);
    QCOMPARE(rolesThatDiffer(*widget, indicatorRoles), QStringList());
}

void TestLooks::indicatorsAreDrawnInSystemColours_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QColor>("back");
    QTest::addColumn<bool>("pressed");
    QTest::newRow("OptNON, set") << "OptNON" << Red << false;
    QTest::newRow("OptRND, not set") << "OptRND" << Red << false;
    QTest::newRow("OptRND, pressed") << "OptRND" << Red << true;
    QTest::newRow("Check3, not ticked") << "Check3" << DarkGrey << false;
    QTest::newRow("Check3, pressed") << "Check3" << DarkGrey << true;
}

void TestLooks::indicatorsAreDrawnInSystemColours()
{
    QFETCH(QString, control);
    QFETCH(QColor, back);
    QFETCH(bool, pressed);
    auto* button = windows_->main.named<QAbstractButton>(control);
    QVERIFY(button);
    // Shows the pressed look without a click, so no handler for a click runs. It must last until
    // the reference has copied it and is undone right after, as the window is shared.
    button->setDown(pressed);
    const QImage image = grabActive(*button);
    const QImage reference = referenceIndicator(*button);
    button->setDown(false);
    // Two pixels from the right edge at half height is taken as bare background, clear of the
    // indicator and the caption.
    QCOMPARE(image.pixelColor(image.width() - 2, image.height() / 2), back);
    const QRect indicator = indicatorRect(*button);
    const QColor centre = image.pixelColor(indicator.center());
    // Catches an indicator filled with the design's background or caption colour, even where the
    // pixel comparison below would give a less direct message.
    QVERIFY2(centre != back && centre != Green, qPrintable(centre.name()));
    // The outline too, where the style shades it from the colour below.
    const QColor plain = reference.pixelColor(reference.width() - 2, reference.height() / 2);
    int drawn = 0;
    const QString difference = firstDifference(image, reference, {plain}, back, indicator, drawn);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // Guards against a comparison that passes because the reference drew nothing: an indicator 13
    // pixels wide needs at least 14 drawn pixels.
    QVERIFY(drawn > indicator.width());
}

void TestLooks::framesAreDrawnInSystemColours_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("Options") << "Frame1";
    QTest::newRow("PlayList") << "Frame2";
}

// Its border as on a plain window; its caption and inside in the design's colours.
void TestLooks::framesAreDrawnInSystemColours()
{
    QFETCH(QString, control);
    auto* frame = windows_->main.named<QGroupBox>(control);
    QVERIFY(frame);
    // The picture includes the controls inside the frame, which the reference does not have; that
    // is why only a narrow band is compared below.
    const QImage image = grabActive(*frame);
    const QImage reference = referenceFrame(*frame);
    const QStyleOptionGroupBox option = frameOption(*frame);
    const QRect border = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, frame);
    const QRect caption = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
    // The band along the border, clear of the controls inside and of the caption.
    const QRegion band = QRegion(border) - QRegion(border.adjusted(3, 3, -3, -3)) - QRegion(caption.adjusted(-2, -2, 2, 2));
    const QColor plain = QApplication::palette(frame).color(QPalette::Window);
    // The platform shades the whole inside a little too: the inside is the design's.
    const QColor inside = reference.pixelColor(border.center());
    int drawn = 0;
    // Both the bare window colour and the shaded inside of the reference count as unpainted, so
    // Red is expected in their place and the platform's own pixels everywhere else in the band.
    const QString difference = firstDifference(image, reference, {plain, inside}, Red, band, drawn);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // An outline one pixel wide has about 2 x (width + height) pixels, so more than half of that
    // must be drawn even with the gap left for the caption.
    QVERIFY(drawn > border.width() + border.height());
    QVERIFY(countGreenish(image.copy(caption)) > 10);
}

void TestLooks::menuBarAndButtonsAreDrawnInSystemColours()
{
    Form1& form = *windows_->main.form;
    // Both pictures are taken before the plain window is shown, because showing that one takes the
    // active state away from Form1.
    const QImage bar = grabActive(*form.menuBar());
    const QImage button = grabActive(*form.CmdMute);
    const QColor barEnd = bar.pixelColor(bar.width() - 3, bar.height() / 2);

    QVERIFY2(barEnd != Red, qPrintable(barEnd.name()));
    QCOMPARE(barEnd, QApplication::palette(form.menuBar()).color(QPalette::Window));

    QWidget plain;
    QPushButton referenceButton(form.CmdMute->text(), &plain);
    referenceButton.setFont(form.CmdMute->font());
    // Away from the pointer, which would light it up.
    referenceButton.setGeometry(QRect(QPoint(40, 40), form.CmdMute->size()));
    // Beside Form1 with a gap of 20 pixels, so that neither window covers the other.
    plain.setGeometry(form.geometry().translated(form.width() + 20, 0));
    // The whole picture must match exactly, without the tolerance allowed for indicators and
    // frames: nothing of the design shows through a push button.
    QCOMPARE(button, grabActive(referenceButton));
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // The filter sees only events sent to this one widget, so paints of its children or neighbours
    // are not counted.
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        // Lets the event go on to the widget; true would swallow it and the widget would never be
        // drawn.
        return false;
    }
};

// Slider1's edges lie under the designed rows of buttons, the time box and the
// list: a new position must not repaint them, and what it leaves on the window
// must be what a whole repaint of the slider draws.
void TestLooks::newPositionRepaintsOnlyTheSlider()
{
    Form1& form = *windows_->main.form;
    grabActive(form);
    FormsSlider& slider = *form.Slider1;
    slider.setMaximum(180);
    slider.setValue(0);
    // Lets the repaints caused by the new range and value finish before any counter is in place.
    QTest::qWait(50);
    // Counters are QObjects and can be neither copied nor moved, so the vector holds pointers to
    // them when it grows.
    std::vector<std::pair<QString, std::unique_ptr<PaintCounter>>> around;
    const QList<QWidget*> neighbours{form.Command1, form.Cmdvol, form.CmdAbout, form.TxtTime, form.List1};
    for (QWidget* neighbour : neighbours) {
        // Without an overlap a paint count of 0 would prove nothing, so a layout in which the
        // neighbour no longer touches the slider fails here.
        QVERIFY2(neighbour->geometry().intersects(slider.geometry()), qPrintable(neighbour->objectName()));
        around.emplace_back(neighbour->objectName(), std::make_unique<PaintCounter>(*neighbour));
    }
    const PaintCounter sliderPaints(slider);
    // Reads the pixels from the screen, with the neighbours lying over the slider's edges.
    // Grabbing the slider itself would draw it afresh and hide anything a partial repaint left
    // behind.
    const auto shown = [&] {
        return form.screen()->grabWindow(form.winId()).toImage().copy(
            QRect(slider.mapTo(&form, QPoint(0, 0)), slider.size()));
    };

    // Single steps, a long jump, a step back and both ends of the range, so the handle's old and
    // new places sometimes overlap and sometimes lie far apart.
    for (const int seconds : {1, 2, 3, 90, 89, 180, 0}) {
        const int sliderPaintsBefore = sliderPaints.count;
        slider.setValue(seconds);
        QTest::qWait(20);
        // The slider has to be repainted at every step; otherwise the zero counts of its
        // neighbours would be no achievement.
        QVERIFY(sliderPaints.count > sliderPaintsBefore);
        for (const auto& [name, paints] : around)
            QVERIFY2(paints->count == 0, qPrintable(QStringLiteral("%1 at %2 s").arg(name).arg(seconds)));
        const QImage afterMove = shown();
        // A whole repaint, which must repaint the controls over the edges too.
        slider.repaint();
        QTest::qWait(20);
        QCOMPARE(afterMove, shown());
        // The whole repaint above was meant to reach the neighbours too, so their counts start
        // again from zero for the next position.
        for (auto& [name, paints] : around)
            paints->count = 0;
    }
}

// Gathers where a widget is painted.
class PaintedArea : public QObject {
public:
    explicit PaintedArea(QWidget& widget) { widget.installEventFilter(this); }
    QRegion area;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Adds up the regions of all paints, in the widget's own coordinates, so that several
        // small repaints are judged together.
        if (event->type() == QEvent::Paint)
            area += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// A long track's handle moves a pixel every so many seconds: the seconds
// between leave the slider as it is, and it is what a whole repaint draws.
void TestLooks::positionOnTheSamePixelsRepaintsNothing()
{
    Form1& form = *windows_->main.form;
    grabActive(form);
    FormsSlider& slider = *form.Slider1;
    slider.setMaximum(32000);
    // The window's tick, woken by the new range, shows the player's position first.
    QTest::qWait(50);
    slider.setValue(16000);
    QTest::qWait(50);
    const auto shown = [&] {
        return form.screen()->grabWindow(form.winId()).toImage().copy(
            QRect(slider.mapTo(&form, QPoint(0, 0)), slider.size()));
    };
    const QImage before = shown();
    const PaintCounter paints(slider);
    // One second of 32000 moves the handle by 1/32000 of its travel: on a travel of 400 pixels,
    // say, by 0.0125 of a pixel.
    slider.setValue(16001);
    QTest::qWait(50);
    QCOMPARE(paints.count, 0);
    slider.repaint();
    QTest::qWait(20);
    // The repaint draws the slider at 16001 while the earlier picture was taken at 16000: equal
    // pictures show that skipping the paint lost nothing.
    QCOMPARE(shown(), before);
}

void TestLooks::newTimeRepaintsOnlyTheChangedCharacters_data()
{
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<QString>("kept"); // the characters before the last change, not repainted

    // From "0:1" to "0:2" the first two characters stay. Where the kept text is empty, as when the
    // minute turns, the rows ask only that the frame and the slider are left alone.
    QTest::newRow("a second") << QStringList{"0:1", "0:2"} << "0:";
    // Qt's line edit moves a text it first draws this wide at its next paint.
    QTest::newRow("into the tens") << QStringList{"0:9", "0:10", "0:11", "0:12", "0:13"} << "0:1";
    QTest::newRow("the minute turns") << QStringList{"0:57", "0:58", "0:59", "1:0"} << "";
    QTest::newRow("a digit fewer") << QStringList{"1:10", "1:9"} << "";
    QTest::newRow("wider than the box") << QStringList{"99:56", "99:57", "99:58", "99:59"} << "99:5";
    QTest::newRow("cleared") << QStringList{"0:5", ""} << "";
}

// The time box changes once a second while a track plays: a new time must not
// repaint its frame, the slider under its edge nor the digits that stay, and
// what it shows must be what a line edit repainted whole shows after the same
// texts.
void TestLooks::newTimeRepaintsOnlyTheChangedCharacters()
{
    QFETCH(QStringList, times);
    QFETCH(QString, kept);
    Form1& form = *windows_->main.form;
    FormsTextBox& box = *form.TxtTime;
    QWidget plainWindow;
    plainWindow.setGeometry(form.geometry().translated(form.width() + 20, 0));
    // An ordinary line edit with the same place, palette, font and starting text goes through the
    // same changes, because what the box should show can depend on the texts before it.
    QLineEdit plain(&plainWindow);
    plain.setGeometry(box.geometry());
    plain.setPalette(box.palette());
    plain.setFont(box.font());
    plain.setReadOnly(true);
    plain.setText(box.text());
    grabActive(plainWindow);
    // The window's own look, active, and its repaint for that done.
    grabActive(form);
    QTest::qWait(50);
    // Leaves out two pixels on each side, hence four off the width and height, so that the frames
    // are not compared.
    const auto contents = [](QWidget& window, QWidget& widget) {
        return window.screen()->grabWindow(window.winId()).toImage().copy(
            QRect(widget.mapTo(&window, QPoint(2, 2)), widget.size() - QSize(4, 4)));
    };

    const PaintCounter sliderPaints(*form.Slider1);
    for (const QString& time : times) {
        // Made anew for each time, so the area covers this change alone; the slider's counter
        // stands outside the loop and must stay at 0 throughout.
        const PaintedArea painted(box);
        const PaintCounter plainPaints(plain);
        box.showText(time);
        plain.setText(time);
        // Paints arrive through the event loop. Both boxes must have been drawn before the screen
        // is read, and the short wait after this lets any further paint be seen too.
        QTRY_VERIFY(!painted.area.isEmpty() && plainPaints.count > 0);
        QTest::qWait(20);
        QCOMPARE(box.text(), time);
        // The outermost ring, one pixel wide: the whole rectangle less the same one drawn in by 1
        // on every side.
        const QRegion frame = QRegion(box.rect()) - QRegion(box.rect().adjusted(1, 1, -1, -1));
        QVERIFY2(!painted.area.intersects(frame), qPrintable(time));
        QCOMPARE(sliderPaints.count, 0);
        QCOMPARE(contents(form, box), contents(plainWindow, plain));
        if (time == times.last()) {
            // For "0:1" to "0:2" this is the width of "0:", and nothing to the left of it may have
            // been painted. Only the last time is judged, as the earlier ones lead up to it.
            const int keptWidth = box.fontMetrics().horizontalAdvance(kept);
            QVERIFY2(painted.area.boundingRect().left() >= keptWidth,
                     qPrintable(QStringLiteral("repainted from x = %1").arg(painted.area.boundingRect().left())));
        }
    }
}

void TestLooks::driveListIsDarkGreyWithGreenText()
{
    // A form of its own, because the rows added below would otherwise stay in the shared one.
    Form3 folders{*windows_->main.form};
    QComboBox& drives = *folders.Drive1;
    {
        // Rows wide enough to show their text, the first one chosen.
        const QSignalBlocker quiet(drives);
        drives.addItem(QStringLiteral("/media/Music Volume"));
        drives.addItem(QStringLiteral("/media/Second Volume"));
        // The first of the two added rows: with one drive already listed the count is 3 and this
        // is index 1. The last row stays unchosen, so its background can be checked without the
        // highlight.
        drives.setCurrentIndex(drives.count() - 2);
    }
    for (auto role : {QPalette::Button, QPalette::Base, QPalette::Window})
        QCOMPARE(drives.palette().color(role), DarkGrey);
    for (auto role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText})
        QCOMPARE(drives.palette().color(role), Green);
    // The opened list is a view with its own palette, so the colours of the closed box do not
    // prove it right.
    QCOMPARE(drives.view()->palette().color(QPalette::Base), DarkGrey);
    QCOMPARE(drives.view()->palette().color(QPalette::Text), Green);

    const QImage closed = grabActive(drives);
    // Four pixels above the lower edge, under the text, where the box shows its face.
    const QColor face = closed.pixelColor(closed.width() / 2, closed.height() - 4);
    // Some room is left for a style that shades the face: each channel may lie between 40 and 88.
    QVERIFY2(nearly(face, DarkGrey, 24), qPrintable(face.name()));
    QVERIFY(countGreenish(closed) > 10);

    drives.showPopup();
    QAbstractItemView& list = *drives.view();
    // The popup is a window of its own and has to be on the screen before its picture and row
    // positions mean anything.
    QVERIFY(QTest::qWaitForWindowExposed(list.window()));
    const QImage open = list.viewport()->grab().toImage();
    const QRect lastRow = list.visualRect(list.model()->index(drives.count() - 1, 0));
    drives.hidePopup();
    // A row can be wider than the visible part of the list, so the point is kept inside the
    // picture, two pixels in from whichever ends first.
    const QColor rowEnd = open.pixelColor(std::min(lastRow.right(), open.width() - 1) - 2, lastRow.center().y());
    QVERIFY2(nearly(rowEnd, DarkGrey, 24), qPrintable(rowEnd.name()));
    QVERIFY(countGreenish(open.copy(lastRow)) > 10);
}

void TestLooks::endOfTrackFailureShowsTheEntryLiterally_data()
{
    addHostileTexts();
}

void TestLooks::endOfTrackFailureShowsTheEntryLiterally()
{
    QFETCH(QString, hostile);
    // Declared before the form, like the platform and the registry, because the form is built on
    // all three and they must outlive it. The fake player refuses one entry, while the platform is
    // the real one and opens a real box.
    FakeMediaPlayer player;
    player.refuse(hostile, QStringLiteral("Cannot open \"%1\": not an audio file").arg(hostile));
    QtPlatformServices platform;
    TableRegistry registry;
    Form1 form{player, platform, registry};
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    playlist::appendEntries(*form.List1, {QStringLiteral("/music/first.mp3"), hostile});
    // With the first entry current and OptRes checked, the end of the track moves on to the
    // second, which the player refuses.
    form.List1->setCurrentRow(0);
    form.OptRes->setChecked(true);

    SeenText seen;
    recordShownText(seen);
    emit player.EndOfStream(0);
    // Waits, because the box need not have opened by the time the signal returns.
    QTRY_COMPARE(seen.className, QStringLiteral("QMessageBox"));
    QVERIFY2(seen.text.startsWith("Could not play the next track: "), qPrintable(seen.text));
    QVERIFY2(seen.text.contains(hostile), qPrintable(seen.text));
    QCOMPARE(seen.format, Qt::PlainText);
    // The label is checked as well as the box, since it is the label that draws the text and
    // decides whether to read it as markup.
    QCOMPARE(seen.labelFormat, Qt::PlainText);
    QCOMPARE(seen.labelText, seen.text);
}

void TestLooks::linkFailureShowsTheTargetLiterally_data()
{
    addHostileTexts();
}

void TestLooks::linkFailureShowsTheTargetLiterally()
{
    QFETCH(QString, hostile);
    RaisingOpener opener(hostile);
    URLLink link;
    link.setOpener(opener);
    link.setURL(hostile);
    link.setText(hostile);
    link.show();
    QVERIFY(QTest::qWaitForWindowExposed(&link));
    auto* caption = link.findChild<QLabel*>(QStringLiteral("lblURL"));
    QVERIFY(caption);
    QCOMPARE(caption->textFormat(), Qt::PlainText);

    SeenText seen;
    recordShownText(seen);
    // The click is handled within this call, including the box it opens and the recorder closes,
    // so the checks below need no waiting.
    QTest::mouseClick(caption, Qt::LeftButton);
    QCOMPARE(seen.className, QStringLiteral("QMessageBox"));
    // One arg() fills both places: the opener was given the same text as its error description, so
    // the target and the description must both come through unchanged.
    QCOMPARE(seen.text, QStringLiteral("Unable to load '%1' : %1 (Error 5)").arg(hostile));
    QCOMPARE(seen.format, Qt::PlainText);
    QCOMPARE(seen.labelFormat, Qt::PlainText);
    QCOMPARE(seen.labelText, seen.text);
}

void TestLooks::linkToolTipShowsTheURLLiterally_data()
{
    addHostileTexts();
    // Has an "&" but no tags: if it were escaped and yet shown as plain text, the escape itself
    // would become visible.
    QTest::newRow("plain URL") << QStringLiteral("https://brindlecode.example/a&b");
}

void TestLooks::linkToolTipShowsTheURLLiterally()
{
    QFETCH(QString, hostile);
    URLLink link;
    link.setURL(hostile);
    link.setShowToolTip(true);
    const QString tip = link.findChild<QLabel*>(QStringLiteral("lblURL"))->toolTip();
    // A tool tip is shown as markup exactly when its text might be markup.
    QTextDocument shown;
    // Makes the same choice as Qt's tool tip, so the comparison is with what the user reads and
    // not with the stored string, which may be escaped.
    if (Qt::mightBeRichText(tip))
        shown.setHtml(tip);
    else
        shown.setPlainText(tip);
    QCOMPARE(shown.toPlainText(), hostile);
}

void TestLooks::inputBoxShowsItsPromptLiterally_data()
{
    addHostileTexts();
}

void TestLooks::inputBoxShowsItsPromptLiterally()
{
    QFETCH(QString, hostile);
    SeenText seen;
    recordShownText(seen);
    // Returns once the recorder has rejected the dialog. Only the label is filled in for this
    // class: seen.text and seen.format are set for message boxes alone.
    QtPlatformServices().inputBox(hostile, QStringLiteral("ListName"));
    QCOMPARE(seen.className, QStringLiteral("QInputDialog"));
    QCOMPARE(seen.labelText, hostile);
    QCOMPARE(seen.labelFormat, Qt::PlainText);
}

// Supplies main() with a QApplication, which the widgets above need; the moc output is included
// after it because the test class is declared in this source and not in a header.
QTEST_MAIN(TestLooks)
#include "test_looks.moc"
