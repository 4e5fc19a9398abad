// Keep on top, the System Information launcher with its registry reader, the About box.
#include "platform/forms/forms_timer.h"
#include "platform/qt_platform_services.h"
#include "platform/forms/twips.h"
#include "platform/window_stacking.h"
#include "support/fake_path.h"
#include "support/form1_fixture.h"
#include "utilities/form2.h"
#include "utilities/registry_value.h"
#include "utilities/system_info_locations.h"
#include "utilities/top_placement.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

using namespace winreg;

namespace {
const QByteArray ProgramKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const QByteArray FolderKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
const QString Unavailable = QStringLiteral("System Information Is Unavailable At This Time");
constexpr int Absent = 0; // a value type meaning "no such value"

// Asks the native window rather than the widget, so the form must already have been created on
// screen: windowHandle() is null before that.
bool heldOnTop(const Form1& form)
{
    return form.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

// Lays the number out lowest byte first, the order the tests store for a DWORD value: 0x12345678
// becomes 78 56 34 12.
QByteArray dword(std::uint32_t number)
{
    QByteArray bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(static_cast<char>(number >> shift & 0xff));
    return bytes;
}

// With Absent nothing is written at all, so the key is not created by this call either.
void setIfPresent(TableRegistry& registry, const QByteArray& key, const QByteArray& name,
                  int type, const QByteArray& data)
{
    if (type != Absent)
        registry.setValue(kHkeyLocalMachine, key, name, {static_cast<std::uint32_t>(type), data});
}

// Opens the About box for real (modal, its own event loop); during() runs once
// it is shown and active, and the box is closed afterwards if still open.
void whileAboutIsOpen(Form1Fixture& f, const std::function<void(Form2&)>& during)
{
    // The hook outlives this call inside the fixture, so it holds its own copy of during instead
    // of a reference.
    f.platform.onShowModal = [during](QDialog& dialog) {
        // Queued before showModal() blocks, so it fires inside the dialog's own event loop. Having
        // the dialog as context drops the call if the dialog is destroyed first.
        QTimer::singleShot(0, &dialog, [&dialog, during] {
            dialog.activateWindow();
            if (!QTest::qWaitForWindowActive(&dialog))
                qWarning("About box did not become active");
            // The cast is unchecked: the hook may only meet a Form2.
            during(static_cast<Form2&>(dialog));
            // during() may have closed the box itself. If it has not, the box must be closed here,
            // or the modal loop would go on and the click below would not return.
            if (dialog.isVisible())
                dialog.reject();
        });
        QtPlatformServices().showModal(dialog);
    };
    // Returns only after the box has closed, so callers may let during() write to their locals by
    // reference and read them on the next line.
    f.form->CmdAbout->click();
}
}

// Each slot ending in _data fills a table for the slot of the same name, which QtTest then runs
// once per row. The class has no fields: a test builds the form, registry or window it needs, so
// no row depends on an earlier one.
class TestUtilities : public QObject {
    Q_OBJECT
private slots:
    void topmostPlacement_data();
    void topmostPlacement();
    void keepOnTopFollowsTheBox_data();
    void keepOnTopFollowsTheBox();
    void placementMovesAWindowThatIsElsewhere();
    void getKeyValue_data();
    void getKeyValue();
    void startSysInfo_data();
    void startSysInfo();
    void systemInformationFoundOnThePath_data();
    void systemInformationFoundOnThePath();
    void aboutControls_data();
    void aboutControls();
    void aboutWindow();
    void aboutClosesWithOkButNotEscape();
    void aboutBlocksTheMainWindowWhileTheTimerGoesOn();
    void aboutIsAFreshCopyEachTime();
};

// The rectangle goes in as twips and comes out as pixels, each number divided by the factor of its
// axis. In the first row 150/15 = 10, 300/15 = 20, 6840/15 = 456 and 5310/15 = 354.
void TestUtilities::topmostPlacement_data()
{
    QTest::addColumn<bool>("setOnTop");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("perPixelX");
    QTest::addColumn<double>("perPixelY");
    QTest::addColumn<int>("insertAfter");
    QTest::addColumn<QRect>("frame");
    QTest::newRow("hold, 15 twips per pixel")
        << true << 150.0 << 300.0 << 6840.0 << 5310.0 << 15.0 << 15.0 << int(InsertAfter::kTopmost)
        << QRect(10, 20, 456, 354);
    QTest::newRow("release")
        << false << 150.0 << 300.0 << 6840.0 << 5310.0 << 15.0 << 15.0 << int(InsertAfter::kNotTopmost)
        << QRect(10, 20, 456, 354);
    // 30/12 = 2.5 must give 2, and in the next row 42/12 = 3.5 must give 4. Only the two together
    // pin down rounding half to even: rounding halves up would give 3 here, and cutting off would
    // give 3 there.
    QTest::newRow("2.5 rounds to even 2")
        << true << 30.0 << 30.0 << 30.0 << 30.0 << 12.0 << 12.0 << int(InsertAfter::kTopmost)
        << QRect(2, 2, 2, 2);
    QTest::newRow("3.5 rounds to even 4")
        << true << 42.0 << 42.0 << 42.0 << 42.0 << 12.0 << 12.0 << int(InsertAfter::kTopmost)
        << QRect(4, 4, 4, 4);
    // 150/15 = 10 across and 42/12 = 3.5, so 4, down. Swapped factors would show up, since 42/15 =
    // 2.8 would round to 3.
    QTest::newRow("each axis its own factor")
        << false << 150.0 << 42.0 << 150.0 << 42.0 << 15.0 << 12.0 << int(InsertAfter::kNotTopmost)
        << QRect(10, 4, 10, 4);
}

void TestUtilities::topmostPlacement()
{
    QFETCH(bool, setOnTop);
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, perPixelX);
    QFETCH(double, perPixelY);
    QFETCH(int, insertAfter);
    QFETCH(QRect, frame);
    // The leading :: is needed because the test slot has the same name and would hide the free
    // function.
    const WindowPlacement placement =
        ::topmostPlacement(setOnTop, {left, top, width, height}, perPixelX, perPixelY);
    QCOMPARE(int(placement.insertAfter), insertAfter);
    QCOMPARE(placement.frame, frame);
}

void TestUtilities::keepOnTopFollowsTheBox_data()
{
    // P: press CmdOnTop, K: Ctrl+K, t: the user clicks the box, g: the box grayed.
    QTest::addColumn<QString>("actions");
    QTest::addColumn<Qt::CheckState>("box");
    QTest::addColumn<bool>("onTop");
    QTest::newRow("first press holds") << "P" << Qt::Checked << true;
    QTest::newRow("second press releases") << "PP" << Qt::Unchecked << false;
    QTest::newRow("Ctrl+K holds") << "K" << Qt::Checked << true;
    QTest::newRow("Ctrl+K after a press releases") << "PK" << Qt::Unchecked << false;
    // The click ticks the box without holding the window. The press then finds a ticked box and
    // clears it, so the button goes by the box and not by the real state of the window.
    QTest::newRow("ticked by hand: press releases") << "tP" << Qt::Unchecked << false;
    QTest::newRow("ticked by hand: next press holds") << "tPP" << Qt::Checked << true;
    // The reverse case: the first P holds, t clears the box, and the second P ticks it and holds
    // again. Only one more press, in the next row, releases the window.
    QTest::newRow("cleared by hand while held: press holds") << "PtP" << Qt::Checked << true;
    QTest::newRow("cleared by hand: released only after") << "PtPP" << Qt::Unchecked << false;
    // A half-checked box counts as neither ticked nor clear, so the press changes neither the box
    // nor the window.
    QTest::newRow("grayed box: nothing happens") << "gP" << Qt::PartiallyChecked << false;
}

void TestUtilities::keepOnTopFollowsTheBox()
{
    QFETCH(QString, actions);
    QFETCH(Qt::CheckState, box);
    QFETCH(bool, onTop);
    Form1Fixture f;
    // Position and native handle are taken before the actions, so that the checks at the end can
    // show that toggling left both alone.
    const QRect before = f.form->frameGeometry();
    const WId window = f.form->winId();
    for (const QChar action : actions) {
        // Ctrl+K is sent to the list, not to the button, so the shortcut has to work while another
        // control receives the keys.
        if (action == 'P')
            f.form->CmdOnTop->click();
        else if (action == 'K')
            QTest::keyClick(f.form->List1, Qt::Key_K, Qt::ControlModifier);
        else if (action == 't')
            f.form->Check3->click();
        else if (action == 'g')
            f.form->Check3->setCheckState(Qt::PartiallyChecked);
    }
    QCOMPARE(f.form->Check3->checkState(), box);
    // The native window and the widget each keep their own flags. Both are checked, because
    // changing one does not by itself prove that the other followed.
    QCOMPARE(heldOnTop(*f.form), onTop);
    QCOMPARE(f.form->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
    // An unchanged handle shows that the window was not recreated, which is what changing the
    // flags through QWidget can lead to; that would also risk the position and activation checked
    // next.
    QCOMPARE(f.form->winId(), window);
    QCOMPARE(f.form->frameGeometry(), before);
    QVERIFY(f.form->isActiveWindow());
    QVERIFY(f.platform.messages.isEmpty());
}

void TestUtilities::placementMovesAWindowThatIsElsewhere()
{
    QWidget window;
    window.setGeometry(100, 100, 200, 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Moved by 30 and 40 pixels and made 10 wider and 5 higher, so a placement that only moves or
    // only resizes fails. The frame rectangle is used on both sides, since geometry() leaves out
    // the title bar and borders.
    const QRect elsewhere = window.frameGeometry().translated(30, 40).adjusted(0, 0, 10, 5);
    setWindowPlacement(window, {InsertAfter::kTopmost, elsewhere});
    // The window system may apply the new frame later, so the comparison is retried until it holds
    // or times out.
    QTRY_COMPARE(window.frameGeometry(), elsewhere);
    QVERIFY(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

// Three outcomes are told apart: a successful read that replaces the text, a successful read that
// leaves it as it was (types other than string and DWORD), and a failed read that empties it. A
// value of size 0 is a success with empty text.
void TestUtilities::getKeyValue_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("keyExists");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("keyVal"); // what the caller passed in was "before"
    // One byte short of the 1024 byte limit, so a single extra byte reaches it exactly and two go
    // past it.
    const QByteArray full(1023, 'x');
    // The explicit length keeps the final NUL in the data: 13 characters and the NUL make 14.
    // Without it the array would stop before the NUL.
    QTest::newRow("text with its NUL") << int(kRegSz) << QByteArray("/usr/bin/tool\0", 14)
                                       << true << true << "/usr/bin/tool";
    QTest::newRow("text without NUL") << int(kRegSz) << QByteArray("/usr/bin/tool") << true
                                      << true << "/usr/bin/tool";
    // Just one trailing NUL is cut; the one between a and b stays, leaving three characters.
    QTest::newRow("only the last NUL goes") << int(kRegSz) << QByteArray("a\0b\0", 4) << true
                                            << true << QString::fromLatin1("a\0b", 3);
    QTest::newRow("NUL alone") << int(kRegSz) << QByteArray("\0", 1) << true << true << "";
    QTest::newRow("size 0") << int(kRegSz) << QByteArray() << true << true << "";
    QTest::newRow("1024 bytes with NUL") << int(kRegSz) << full + '\0' << true << true
                                         << QString::fromLatin1(full);
    QTest::newRow("1024 bytes without NUL") << int(kRegSz) << full + 'y' << true << true
                                            << QString::fromLatin1(full + 'y');
    QTest::newRow("1025 bytes") << int(kRegSz) << full + "yy" << true << false << "";
    QTest::newRow("dword in decimal") << int(kRegDword) << dword(0x12345678) << true << true
                                      << "305419896";
    // The number is taken as unsigned: with all bits set it must read 4294967295, not -1.
    QTest::newRow("dword high bit") << int(kRegDword) << dword(0xffffffff) << true << true
                                    << "4294967295";
    QTest::newRow("expand_sz leaves it") << int(kRegExpandSz) << QByteArray("%WINDIR%\0", 9)
                                         << true << true << "before";
    QTest::newRow("binary leaves it") << int(kRegBinary) << QByteArray("\x01\x02", 2) << true
                                      << true << "before";
    QTest::newRow("value missing") << Absent << QByteArray() << true << false << "";
    QTest::newRow("key missing") << Absent << QByteArray() << false << false << "";
}

// The table refuses write rights, as the machine-wide registry does to most users.
void TestUtilities::getKeyValue()
{
    QFETCH(int, type);
    QFETCH(QByteArray, data);
    QFETCH(bool, keyExists);
    QFETCH(bool, read);
    QFETCH(QString, keyVal);
    TableRegistry registry;
    // An unrelated value makes the key exist without PATH, so a missing value and a missing key
    // are separate cases.
    if (keyExists)
        registry.setValue(kHkeyLocalMachine, ProgramKey, "Other", {kRegSz, "x"});
    setIfPresent(registry, ProgramKey, "PATH", type, data);
    QString value = QStringLiteral("before");
    QCOMPARE(readRegistryValue(registry, kHkeyLocalMachine, QString::fromLatin1(ProgramKey),
                               QStringLiteral("PATH"), value),
             read);
    QCOMPARE(value, keyVal);
    // Holds for every row, so the key has to be closed on the failing reads too.
    QCOMPARE(registry.openKeyCount(), 0);
}

// Here existing lists the files that are found, startable the programs whose start succeeds, and
// attempts the starts expected, in order. Keeping the first two apart shows whether a file was
// looked for before it was started.
void TestUtilities::startSysInfo_data()
{
    QTest::addColumn<int>("pathType");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("folderType");
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("startable");
    QTest::addColumn<QStringList>("attempts");
    QTest::addColumn<bool>("unavailable");
    // 17 characters and a NUL. The expected attempt has no NUL, so it must be cut before the path
    // is used.
    const QByteArray tool("/opt/info/sysinfo\0", 18);
    const QString started = "/opt/info/sysinfo";
    const QString inFolder = "/opt/msinfo/MSINFO32.EXE";
    const QStringList everything{started, inFolder};
    const QStringList none;
    QTest::newRow("first location starts, second not read")
        << int(kRegSz) << tool << int(kRegSz) << QByteArray("/opt/msinfo") << everything
        << QStringList{started} << QStringList{started} << false;
    // The path from the first location is started without checking that the file exists. When that
    // fails the message appears, although the second location would have worked.
    QTest::newRow("first names a missing file: no second try")
        << int(kRegSz) << tool << int(kRegSz) << QByteArray("/opt/msinfo") << QStringList{inFolder}
        << QStringList{inFolder} << QStringList{started} << true;
    QTest::newRow("second location's folder holds the tool")
        << Absent << QByteArray() << int(kRegSz) << QByteArray("/opt/msinfo") << everything
        << everything << QStringList{inFolder} << false;
    // The folder already ends in a separator, so the result is /MSINFO32.EXE and not
    // //MSINFO32.EXE.
    QTest::newRow("root folder gets no second separator")
        << Absent << QByteArray() << int(kRegSz) << QByteArray("/") << QStringList{"/MSINFO32.EXE"}
        << QStringList{"/MSINFO32.EXE"} << QStringList{"/MSINFO32.EXE"} << false;
    // The tool would start if tried, but its file does not exist, so no attempt is made: unlike
    // the first location, this one is checked first.
    QTest::newRow("second folder without the tool")
        << Absent << QByteArray() << int(kRegSz) << QByteArray("/opt/msinfo") << none
        << everything << none << true;
    // 1025 bytes is one over the limit, so the read fails, and a failed read is what leads on to
    // the second location.
    QTest::newRow("first too long falls to second")
        << int(kRegSz) << QByteArray(1025, 'x') << int(kRegSz) << QByteArray("/opt/msinfo")
        << everything << everything << QStringList{inFolder} << false;
    QTest::newRow("neither location") << Absent << QByteArray() << Absent << QByteArray() << none
                                      << everything << none << true;
    // An empty value still counts as a successful read, so the second location is not used, the
    // empty path is tried and the message follows.
    QTest::newRow("first of size 0 starts an empty path")
        << int(kRegSz) << QByteArray() << int(kRegSz) << QByteArray("/opt/msinfo") << everything
        << everything << QStringList{""} << true;
    // A type that is neither string nor DWORD reads as a success without setting the text, as in
    // getKeyValue_data, so the path tried is empty although the value holds one.
    QTest::newRow("first of another type starts an empty path")
        << int(kRegExpandSz) << tool << Absent << QByteArray() << everything << everything
        << QStringList{""} << true;
}

void TestUtilities::startSysInfo()
{
    QFETCH(int, pathType);
    QFETCH(QByteArray, path);
    QFETCH(int, folderType);
    QFETCH(QByteArray, folder);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, startable);
    QFETCH(QStringList, attempts);
    QFETCH(bool, unavailable);
    Form1Fixture f;
    // Registry, files and programs must be in place before the click, which does the whole lookup
    // and start.
    setIfPresent(f.registry, ProgramKey, "PATH", pathType, path);
    setIfPresent(f.registry, FolderKey, "MSINFO", folderType, folder);
    f.platform.existingFiles = QSet<QString>(existing.cbegin(), existing.cend());
    f.platform.startablePrograms = QSet<QString>(startable.cbegin(), startable.cend());
    f.form->CmdSysinfo->click();
    QCOMPARE(f.platform.startedPrograms, attempts);
    QCOMPARE(f.platform.messages.size(), unavailable ? 1 : 0);
    if (unavailable) {
        QCOMPARE(f.platform.messages[0].text, Unavailable);
        QCOMPARE(f.platform.messages[0].style, 0);
        QCOMPARE(f.platform.messages[0].title, QString());
    }
    QCOMPARE(f.registry.openKeyCount(), 0);
}

void TestUtilities::systemInformationFoundOnThePath_data()
{
    QTest::addColumn<QStringList>("onPath");
    QTest::addColumn<QString>("started"); // empty: nothing to start
    QTest::newRow("hardinfo") << QStringList{"hardinfo"} << "hardinfo";
    // hardinfo2 is expected though it is listed second, so the order of this list does not decide
    // which program wins.
    QTest::newRow("the first of several") << QStringList{"kinfocenter", "hardinfo2"} << "hardinfo2";
    QTest::newRow("none") << QStringList{} << "";
}

void TestUtilities::systemInformationFoundOnThePath()
{
    QFETCH(QStringList, onPath);
    QFETCH(QString, started);
    // Set up before the locations are added, because that is when the programs on the path must be
    // found.
    FakePath path(onPath);
    Form1Fixture f;
    addSystemInformationLocations(f.registry);
    const QString program = started.isEmpty() ? QString() : path.path(started);
    f.platform.startablePrograms = {program};
    f.form->StartSysInfo();
    // With nothing on the path no start may be tried at all, not even of an empty path as in
    // startSysInfo. The message must then appear, and only then.
    QCOMPARE(f.platform.startedPrograms, started.isEmpty() ? QStringList() : QStringList{program});
    QCOMPARE(f.platform.messages.isEmpty(), !started.isEmpty());
}

void TestUtilities::aboutControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text"); // empty: checked by its own test
    // Takes the place in twips and turns it into pixels with twipsRect. The control's object name
    // also serves as the row name, so a failure tells which control is off.
    auto row = [](const char* name, double left, double top, double width, double height,
                  const char* text) {
        QTest::newRow(name) << name << twipsRect(left, top, width, height) << text;
    };
    row("Label3", 360, 120, 5052, 492, "Tarnwick MP3");
    row("Label2", 720, 720, 3972, 372, "");
    row("frmAbout", 1080, 1200, 3252, 252, "Tarnwick MP3 V2.0 Version");
    row("Label1", 1080, 1440, 3012, 612, "");
    row("Command1", 240, 2160, 972, 492, "&Ok");
}

void TestUtilities::aboutControls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    Form2 box;
    // Looks the control up by its object name, so that name is checked along with its place.
    auto* control = box.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    if (text.isEmpty())
        return;
    // QLabel and QPushButton share no base class with text(), so both casts are tried and the one
    // that fits is used. The button's text includes the & that makes Alt+O work.
    auto* label = qobject_cast<QLabel*>(control);
    auto* button = qobject_cast<QPushButton*>(control);
    QCOMPARE(label ? label->text() : button->text(), text);
}

void TestUtilities::aboutWindow()
{
    Form2 box;
    QCOMPARE(box.windowTitle(), QString("About Tarnwick MP3"));
    QCOMPARE(box.geometry(), twipsRect(948, 2232, 5580, 2808));
    QVERIFY(!box.windowIcon().isNull());
    QVERIFY(box.Label2->text().contains("Brindlecode"));
    QVERIFY(box.Label2->text().contains("beta"));
    QVERIFY(box.Label1->text().contains("Brindlecode"));
    const QFont title = box.Label3->font();
    QCOMPARE(title.pointSizeF(), 22.2);
    QVERIFY(title.bold());
    // QFontInfo describes the font really found on the machine, not the one asked for, so this
    // needs a fixed-width font to be installed.
    QVERIFY(QFontInfo(title).fixedPitch());
    QVERIFY(!box.Command1->isDefault());
    // None of the texts may take the keyboard focus.
    for (QLabel* label : {box.Label1, box.Label2, box.Label3, box.frmAbout})
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
}

void TestUtilities::aboutClosesWithOkButNotEscape()
{
    Form1Fixture f;
    // A failed QVERIFY inside the callback would only leave the callback, so results are stored
    // here and checked once the box has closed.
    bool modalWithoutOwner = false, focusOnOk = false, openAfterEscape = false;
    bool closedByAltO = false;
    whileAboutIsOpen(f, [&](Form2& box) {
        // Without a parent the box must still block the whole application, which is what
        // application modality gives.
        modalWithoutOwner = box.parentWidget() == nullptr
                            && box.windowModality() == Qt::ApplicationModal;
        focusOnOk = box.focusWidget() == box.Command1;
        // QDialog closes on Escape by default, so the box has to still be visible after this key.
        QTest::keyClick(box.Command1, Qt::Key_Escape);
        openAfterEscape = box.isVisible();
        QTest::keyClick(box.Command1, Qt::Key_O, Qt::AltModifier);
        // A mnemonic presses the button through an animated click that ends a moment later, so the
        // closing has to be waited for.
        closedByAltO = QTest::qWaitFor([&] { return !box.isVisible(); });
    });
    QVERIFY(modalWithoutOwner);
    QVERIFY(focusOnOk);
    QVERIFY(openAfterEscape);
    QVERIFY(closedByAltO);
}

void TestUtilities::aboutBlocksTheMainWindowWhileTheTimerGoesOn()
{
    Form1Fixture f;
    // The timer ticks while the position moves: a track plays.
    f.form->List1->addItem("/music/three.mp3");
    f.form->List1->setCurrentRow(0);
    QTest::mouseClick(f.form->CmdPlay, Qt::LeftButton);
    QSignalSpy ticks(f.form->Timer1, &FormsTimer::Timer);
    QWindow* window = f.form->windowHandle();
    // Given in the form's coordinates, because the click goes to the native window and not to the
    // button. Input sent that way is subject to modal blocking, as real input is.
    const QPoint onMute = f.form->CmdMute->mapTo(f.form.get(), f.form->CmdMute->rect().center());
    // Starting the track has already reached the player, so the list is emptied to leave only what
    // happens from here on.
    f.player.calls.clear();
    bool ticked = false;
    whileAboutIsOpen(f, [&](Form2&) {
        const auto atOpen = ticks.count();
        // Waits for at least three ticks after the box opened; one alone could have been due
        // already.
        ticked = QTest::qWaitFor([&] { return ticks.count() > atOpen + 2; });
        QTest::mouseClick(window, Qt::LeftButton, {}, onMute);
        QTest::keyClick(window, Qt::Key_M, Qt::ControlModifier);
    });
    QVERIFY(ticked);
    // Neither the click nor the keys may have got through, and the ticks must not have added a
    // call either.
    QVERIFY(f.player.calls.isEmpty());
    // The same click and keys reach the window once the box has closed.
    f.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    QTest::mouseClick(window, Qt::LeftButton, {}, onMute);
    QTest::keyClick(window, Qt::Key_M, Qt::ControlModifier);
    // One mute from the click and one from Ctrl+M. This gives the empty list above its meaning:
    // with a wrong position or shortcut it would have been empty anyway.
    QCOMPARE(f.player.calls.count("mute"), 2);
}

void TestUtilities::aboutIsAFreshCopyEachTime()
{
    Form1Fixture f;
    // A QPointer turns null when its object is destroyed, so these show later whether each box was
    // really deleted and not just hidden.
    QList<QPointer<Form2>> shown;
    QStringList texts;
    for (int opening = 0; opening < 2; ++opening)
        whileAboutIsOpen(f, [&](Form2& box) {
            shown.append(&box);
            // The text is read before it is changed. If the second opening reused the first box,
            // it would read "changed while open" and the comparison at the end would fail.
            texts.append(box.Label2->text());
            box.Label2->setText("changed while open");
            box.Command1->click();
        });
    // Checked first, because the lines below index both entries.
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown[0].isNull());
    QVERIFY(shown[1].isNull());
    QCOMPARE(texts[0], texts[1]);
}

QTEST_MAIN(TestUtilities)
#include "test_utilities.moc"
