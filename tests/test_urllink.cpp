/*
 * Checks a link control from its design state through its stored properties to the press that
 * opens its target. Property tests first give the control values unlike the defaults, then load or
 * reset it and read the result back from its getters and its inner label. Press tests put a
 * recording opener in place of the real one, so no browser starts, and a timer answers a message
 * box that would otherwise block the test. The override pointer belongs to the whole application,
 * so it is cleared after each test.
 */
#include "controls/link_cursor.h"
#include "controls/settings_property_bag.h"
#include "controls/urllink.h"
#include "controls/variant_boolean.h"
#include "controls/variant_map_property_bag.h"
#include "platform/url_opener.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

// Records what it was asked to open and the pointer shown at that moment.
class RecordingOpener : public UrlOpener {
public:
    // The three ways an opening can end: true, a plain false, or an exception carrying a text and
    // an error number.
    enum class Outcome { Opens, Refuses, Raises };

    explicit RecordingOpener(Outcome outcome = Outcome::Opens) : m_outcome(outcome) {}

    // Target and pointer are recorded before the outcome is played out, so a raised failure leaves
    // its record too.
    bool open(const QString& target) override
    {
        targets.append(target);
        const QCursor* pointer = QGuiApplication::overrideCursor();
        // With no override in force the plain arrow is recorded, so the two lists stay equally
        // long.
        pointers.append(pointer ? pointer->shape() : Qt::ArrowCursor);
        if (m_outcome == Outcome::Raises)
            throw UrlOpenError(QStringLiteral("Access is denied"), 5);
        return m_outcome == Outcome::Opens;
    }

    QStringList targets;
    QList<Qt::CursorShape> pointers;

private:
    Outcome m_outcome;
};
// Lets the outcome be a column of the mouse test.
Q_DECLARE_METATYPE(RecordingOpener::Outcome)

// Answers any message box that opens while it lives, remembering what it said.
class MessageBoxAnswerer {
public:
    MessageBoxAnswerer()
    {
        // An interval of zero fires on each pass of the event loop, including the nested one a
        // modal box runs. That is how the box gets answered while the code that opened it is still
        // waiting.
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }

    int shown = 0;
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;

private:
    void answer()
    {
        // Does nothing while no message box is the active modal window, which is the usual case.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        ++shown;
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        buttonCount = box->buttons().size();
        // Comes last, since the click ends the box and its details have to be read before that.
        box->button(QMessageBox::Ok)->click();
    }

    QTimer m_timer;
};

// Finds the inner label by its object name, so the tests need no access to the control's private
// parts; null if no child has that name.
static QLabel* labelOf(URLLink& link)
{
    return link.findChild<QLabel*>(QStringLiteral("lblURL"));
}

// A control whose state differs from every default, so a reset shows.
static void giveNonDefaults(URLLink& link)
{
    link.setText(QStringLiteral("Stale caption"));
    link.setURL(QStringLiteral("https://stale.example/"));
    link.setShowToolTip(true);
}

class TestURLLink : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void designState();
    void cursorPointsWithFingerTip();

    void toBooleanConversion_data();
    void toBooleanConversion();

    void loadProperties_data();
    void loadProperties();
    void writeThenReadRoundTrip_data();
    void writeThenReadRoundTrip();

    void toolTipFollowsFlagAndURL();
    void textMovesLabelToMeasuredSize_data();
    void textMovesLabelToMeasuredSize();

    void mouseDown_data();
    void mouseDown();
    void clickInsideWindow();

    void notifications_data();
    void notifications();
};

void TestURLLink::initTestCase()
{
    // The message box of a failed opening is expected to carry this name as its title.
    QApplication::setApplicationDisplayName(QStringLiteral("Tarnwick Test"));
}

// Runs after each test and each data row. Overrides form a stack, so they are taken off until none
// is left; the row where the host cancels, for one, leaves two behind.
void TestURLLink::cleanup()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void TestURLLink::designState()
{
    URLLink link;
    QLabel* label = labelOf(link);
    QVERIFY(label);
    const double dpiX = link.logicalDpiX();
    const double dpiY = link.logicalDpiY();
    // Design sizes count 1440 units to the inch and are scaled by the screen's logical resolution.
    // At 96 dpi 4800 by 3600 becomes 320 by 240 pixels, and the label sits at 8, 8 with 105 by 41
    // pixels.
    QCOMPARE(link.size(), QSize(qRound(4800 * dpiX / 1440), qRound(3600 * dpiY / 1440)));
    QCOMPARE(label->text(), QStringLiteral("Label1"));
    QCOMPARE(label->geometry(), QRect(qRound(120 * dpiX / 1440), qRound(120 * dpiY / 1440),
                                      qRound(1575 * dpiX / 1440), qRound(615 * dpiY / 1440)));
    QCOMPARE(label->foregroundRole(), QPalette::Highlight);
    QVERIFY(label->font().underline());
    QCOMPARE(label->font().pointSizeF(), 7.8);
    QCOMPARE(label->font().weight(), QFont::Normal);
    // The custom hand has this hot spot, so the check also shows that the label does not fall back
    // on a standard pointer.
    QCOMPARE(label->cursor().hotSpot(), QPoint(13, 5));
}

void TestURLLink::cursorPointsWithFingerTip()
{
    const QImage hand = linkCursorPixmap().toImage();
    QCOMPARE(hand.size(), QSize(32, 32));
    const QPoint tip = kLinkCursorHotSpot;
    // The pixel that does the clicking must belong to the drawn hand and not to its transparent
    // surround.
    QVERIFY(qAlpha(hand.pixel(tip)) != 0);
    // Nothing of the hand stands above the tip.
    for (int row = 0; row < tip.y(); ++row)
        for (int column = 0; column < hand.width(); ++column)
            QCOMPARE(qAlpha(hand.pixel(column, row)), 0);
}

// Each row gives a value, whether it can be read as a Boolean at all, and the result; "expected"
// has no meaning where "readable" is false.
void TestURLLink::toBooleanConversion_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("expected");

    QTest::newRow("Boolean true") << QVariant(true) << true << true;
    QTest::newRow("Boolean false") << QVariant(false) << true << false;
    QTest::newRow("minus one") << QVariant(-1) << true << true;
    QTest::newRow("zero") << QVariant(0) << true << false;
    // An INI file hands values back as text, so the words have to be understood as well as real
    // Booleans.
    QTest::newRow("settings text true") << QVariant(QStringLiteral("true")) << true << true;
    QTest::newRow("text False") << QVariant(QStringLiteral("False")) << true << false;
    // Blanks around a number in text are ignored, and -1 counts as true just as the integer does.
    QTest::newRow("numeral text") << QVariant(QStringLiteral(" -1 ")) << true << true;
    QTest::newRow("word") << QVariant(QStringLiteral("maybe")) << false << false;
    // Empty text is an error and not false, so a damaged entry cannot pass for a stored choice.
    QTest::newRow("empty text") << QVariant(QString()) << false << false;
    QTest::newRow("list") << QVariant(QVariantList{1}) << false << false;
}

void TestURLLink::toBooleanConversion()
{
    QFETCH(QVariant, value);
    QFETCH(bool, readable);
    QFETCH(bool, expected);

    if (!readable) {
        // Unreadable values must raise this exception and may not quietly become false.
        QVERIFY_THROWS_EXCEPTION(BooleanConversionError, toBoolean(value));
        return;
    }
    QCOMPARE(toBoolean(value), expected);
}

void TestURLLink::loadProperties_data()
{
    QTest::addColumn<bool>("fromBag");
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("showToolTip");
    QTest::addColumn<QString>("toolTip");

    const QString text = QStringLiteral("Our page");
    const QString url = QStringLiteral("https://ours.example/");
    const QVariantMap full{{"Text", text}, {"URL", url}, {"ShowToolTip", true}};
    // Both helpers work on a copy of the full set, so the rows do not affect each other.
    auto without = [&](const QString& key) { QVariantMap map = full; map.remove(key); return map; };
    auto with = [&](const QString& key, const QVariant& value) {
        QVariantMap map = full; map.insert(key, value); return map;
    };

    // Takes the path of InitProperties(); the tool tip is empty because the flag is off by
    // default, although there is a URL.
    QTest::newRow("placed fresh") << false << QVariantMap() << URLLink::kDefaultText
                                  << URLLink::kDefaultURL << false << QString();
    QTest::newRow("full bag") << true << full << text << url << true << url;
    // A missing entry falls back alone: the other two keep their stored values.
    QTest::newRow("no Text") << true << without("Text") << URLLink::kDefaultText << url << true
                             << url;
    // The tool tip follows the URL actually in force, here the default one.
    QTest::newRow("no URL") << true << without("URL") << text << URLLink::kDefaultURL << true
                            << URLLink::kDefaultURL;
    QTest::newRow("no ShowToolTip") << true << without("ShowToolTip") << text << url << false
                                    << QString();
    // Unlike a missing flag, one that cannot be read discards the good Text and URL too, so the
    // control never ends up half loaded.
    QTest::newRow("unreadable ShowToolTip resets all")
        << true << with("ShowToolTip", "sometimes") << URLLink::kDefaultText
        << URLLink::kDefaultURL << false << QString();
}

void TestURLLink::loadProperties()
{
    QFETCH(bool, fromBag);
    QFETCH(QVariantMap, stored);
    QFETCH(QString, text);
    QFETCH(QString, url);
    QFETCH(bool, showToolTip);
    QFETCH(QString, toolTip);

    URLLink link;
    // Without this a load that did nothing at all would still pass the rows that expect defaults.
    giveNonDefaults(link);
    if (fromBag)
        link.ReadProperties(VariantMapPropertyBag(stored));
    else
        link.InitProperties();

    QCOMPARE(link.Text(), text);
    QCOMPARE(link.URL(), url);
    QCOMPARE(link.ShowToolTip(), showToolTip);
    QCOMPARE(labelOf(link)->toolTip(), toolTip);
}

// The two stores a control can be saved to: a map in memory and a settings file.
enum class BagKind { Map, Settings };
Q_DECLARE_METATYPE(BagKind)

void TestURLLink::writeThenReadRoundTrip_data()
{
    QTest::addColumn<BagKind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("showToolTip");

    const QString text = QStringLiteral("Tarnwick on the web");
    const QString url = QStringLiteral("/home/user/notes.txt");
    QTest::newRow("map, changed values") << BagKind::Map << text << url << true;
    // Saving defaults is worth its own row: the store already holds other values, so a save that
    // left defaults out would let the old ones come back.
    QTest::newRow("map, defaults") << BagKind::Map << URLLink::kDefaultText
                                   << URLLink::kDefaultURL << false;
    QTest::newRow("settings, changed values") << BagKind::Settings << text << url << true;
    QTest::newRow("settings, defaults") << BagKind::Settings << URLLink::kDefaultText
                                        << URLLink::kDefaultURL << false;
}

void TestURLLink::writeThenReadRoundTrip()
{
    QFETCH(BagKind, kind);
    QFETCH(QString, text);
    QFETCH(QString, url);
    QFETCH(bool, showToolTip);

    URLLink saved;
    saved.setText(text);
    saved.setURL(url);
    saved.setShowToolTip(showToolTip);
    URLLink loaded;
    // Makes sure that what is compared at the end came from the store and was not there before.
    giveNonDefaults(loaded);
    // The store starts with another instance's values, which the save must replace.
    URLLink earlier;
    giveNonDefaults(earlier);

    if (kind == BagKind::Map) {
        QVariantMap store;
        VariantMapPropertyBag bag(store);
        // The order matters: the older values go in first and the save under test has to overwrite
        // them.
        earlier.WriteProperties(bag);
        saved.WriteProperties(bag);
        loaded.ReadProperties(bag);
    } else {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("link.ini"));
        {
            // The inner block ends the life of this QSettings, whose destructor writes pending
            // changes to the file before it is opened again below.
            QSettings settings(file, QSettings::IniFormat);
            SettingsPropertyBag bag(settings);
            earlier.WriteProperties(bag);
            saved.WriteProperties(bag);
        }
        // A fresh reader sees only what reached the file.
        QSettings settings(file, QSettings::IniFormat);
        loaded.ReadProperties(SettingsPropertyBag(settings));
    }

    QCOMPARE(loaded.Text(), text);
    QCOMPARE(loaded.URL(), url);
    QCOMPARE(loaded.ShowToolTip(), showToolTip);
}

void TestURLLink::toolTipFollowsFlagAndURL()
{
    URLLink link;
    QLabel* label = labelOf(link);
    link.setShowToolTip(false);
    // Set while the flag is off: the URL must be kept without showing, and turn up once the flag
    // is switched on.
    link.setURL(QStringLiteral("https://first.example/"));
    QCOMPARE(label->toolTip(), QString());

    link.setShowToolTip(true);
    QCOMPARE(label->toolTip(), QStringLiteral("https://first.example/"));
    // A new URL has to reach a tool tip that is already on, without the flag being set again.
    link.setURL(QStringLiteral("https://second.example/"));
    QCOMPARE(label->toolTip(), QStringLiteral("https://second.example/"));

    link.setShowToolTip(false);
    QCOMPARE(label->toolTip(), QString());
}

void TestURLLink::textMovesLabelToMeasuredSize_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("short") << QStringLiteral("Home");
    QTest::newRow("long") << QStringLiteral("Brindlecode Home Page and everything beyond it");
    QTest::newRow("empty") << QString();
}

void TestURLLink::textMovesLabelToMeasuredSize()
{
    QFETCH(QString, text);

    URLLink link;
    // A surface font far from the label's, so measuring with the wrong one shows.
    QFont surfaceFont = link.font();
    // The label is expected to take the size of its text in the control's font, not in its own.
    // The larger font makes the two sizes differ.
    surfaceFont.setPointSize(24);
    link.setFont(surfaceFont);
    QLabel* label = labelOf(link);
    const QSize surfaceSize = QFontMetrics(surfaceFont).size(0, text);
    // Guards the test itself: if both fonts gave the same size, the comparison at the end could
    // not tell which one was used.
    QVERIFY(surfaceSize != QFontMetrics(label->font()).size(0, text));

    link.setText(text);

    QCOMPARE(label->text(), text);
    // Setting the text also moves the label from its design position to the corner, besides
    // resizing it.
    QCOMPARE(label->geometry(), QRect(QPoint(0, 0), surfaceSize));
}

void TestURLLink::mouseDown_data()
{
    // The columns hold what is pressed, how the opener and the host behave, and then what must
    // follow: signals raised, targets opened, whether the override pointer is gone, and the
    // message shown, empty for none.
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<RecordingOpener::Outcome>("outcome");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("hostTarget");
    QTest::addColumn<int>("events");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<bool>("pointerReset");
    QTest::addColumn<QString>("message");

    using O = RecordingOpener::Outcome;
    const QString url = QStringLiteral("https://brindlecode.example/news");
    const QString other = QStringLiteral("/tmp/readme.txt");
    QTest::newRow("left opens URL")
        << Qt::LeftButton << O::Opens << false << QString() << 1 << QStringList{url} << true
        << QString();
    QTest::newRow("left opens host's target")
        << Qt::LeftButton << O::Opens << false << other << 1 << QStringList{other} << true
        << QString();
    // A cancelled press is the one case that leaves the earlier pointer standing, as nothing was
    // started.
    QTest::newRow("host cancels")
        << Qt::LeftButton << O::Opens << true << QString() << 1 << QStringList() << false
        << QString();
    // Other buttons raise no event and open nothing, yet they still clear the override pointer.
    QTest::newRow("right button")
        << Qt::RightButton << O::Opens << false << QString() << 0 << QStringList() << true
        << QString();
    QTest::newRow("middle button")
        << Qt::MiddleButton << O::Opens << false << QString() << 0 << QStringList() << true
        << QString();
    // An opener that returns false is not reported; only an exception leads to a message.
    QTest::newRow("refusal is silent")
        << Qt::LeftButton << O::Refuses << false << QString() << 1 << QStringList{url} << true
        << QString();
    // The message names the target that was really tried, which the host had changed, and not the
    // control's URL.
    QTest::newRow("raised failure names host's target")
        << Qt::LeftButton << O::Raises << false << other << 1 << QStringList{other} << true
        << QStringLiteral("Unable to load '/tmp/readme.txt' : Access is denied (Error 5)");
}

void TestURLLink::mouseDown()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(RecordingOpener::Outcome, outcome);
    QFETCH(bool, cancel);
    QFETCH(QString, hostTarget);
    QFETCH(int, events);
    QFETCH(QStringList, opened);
    QFETCH(bool, pointerReset);
    QFETCH(QString, message);

    const QString url = QStringLiteral("https://brindlecode.example/news");
    URLLink link;
    link.setText(QStringLiteral("News"));
    link.setURL(url);
    RecordingOpener opener(outcome);
    link.setOpener(opener);
    int raised = 0;
    // The arguments are references that the handler writes to, so it has to run directly, inside
    // the emit. A queued call could not hand the changes back to the control in time.
    connect(&link, &URLLink::GoToURL, this,
            [&](QString& target, bool& cancelOpening) {
                ++raised;
                QCOMPARE(target, url);
                QCOMPARE(cancelOpening, false);
                // An empty column means that the host leaves the target alone.
                if (!hostTarget.isEmpty())
                    target = hostTarget;
                cancelOpening = cancel;
            },
            Qt::DirectConnection);
    // Two overrides stand for an earlier pointer: a reset must clear both.
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    // Has to be running before the press, which does not return while a modal box is open.
    MessageBoxAnswerer answerer;

    QTest::mousePress(labelOf(link), button);

    QCOMPARE(raised, events);
    QCOMPARE(opener.targets, opened);
    // The wait pointer must already be up when the opener is called. The loop has nothing to check
    // in rows where nothing was opened.
    for (Qt::CursorShape pointer : opener.pointers)
        QCOMPARE(pointer, Qt::WaitCursor);
    // A target changed by the host counts for this one press and is not stored in the control.
    QCOMPARE(link.URL(), url);
    const QCursor* pointer = QGuiApplication::overrideCursor();
    if (pointerReset) {
        // Both overrides set above and the wait pointer must be gone, not just the topmost.
        QCOMPARE(pointer, nullptr);
    } else {
        QVERIFY(pointer);
        QCOMPARE(pointer->shape(), Qt::CrossCursor);
    }
    // Also catches a box that appears where none is expected, since the answerer counts each one
    // it closes.
    QCOMPARE(answerer.shown, message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(answerer.text, message);
        QCOMPARE(answerer.title, QStringLiteral("Tarnwick Test"));
        QCOMPARE(answerer.icon, QMessageBox::NoIcon);
        QCOMPARE(answerer.buttonCount, 1);
    }
}

void TestURLLink::clickInsideWindow()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Created on the heap because the layout makes it a child of the window, which then deletes
    // it.
    auto* link = new URLLink;
    layout->addWidget(link);
    // Supplies the default URL, which the press is expected to open as no host changes it.
    link->InitProperties();
    RecordingOpener opener;
    link->setOpener(opener);
    window.show();

    QLabel* label = labelOf(*link);
    // The press goes to the label inside the control, at its centre, after the layout has placed
    // the control in a shown window.
    QTest::mousePress(label, Qt::LeftButton, {}, label->rect().center());

    QCOMPARE(opener.targets, QStringList{URLLink::kDefaultURL});
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// The actions whose notifications are counted, one for each row.
enum class Step { SetText, SetURL, SetShowToolTip, Init, ReadFull, ReadUnreadable };
Q_DECLARE_METATYPE(Step)

static void perform(Step step, URLLink& link)
{
    // The second set differs only in a flag that cannot be read as a Boolean, which leads to the
    // fallback to defaults.
    QVariantMap full{{"Text", "Ours"}, {"URL", "https://ours.example/"}, {"ShowToolTip", true}};
    QVariantMap unreadable = full;
    unreadable.insert(QStringLiteral("ShowToolTip"), QStringLiteral("sometimes"));
    switch (step) {
    // The setters get the value the control already has, so a setter that notified only on a real
    // change would be caught.
    case Step::SetText: link.setText(link.Text()); break;
    case Step::SetURL: link.setURL(link.URL()); break;
    case Step::SetShowToolTip: link.setShowToolTip(link.ShowToolTip()); break;
    case Step::Init: link.InitProperties(); break;
    case Step::ReadFull: link.ReadProperties(VariantMapPropertyBag(full)); break;
    case Step::ReadUnreadable: link.ReadProperties(VariantMapPropertyBag(unreadable)); break;
    }
}

void TestURLLink::notifications_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("textChanges");
    QTest::addColumn<int>("urlChanges");
    QTest::addColumn<int>("toolTipFlagChanges");

    // Setters notify even when the value stays the same; stored URLs loaded
    // or defaulted go in without a notification of their own.
    QTest::newRow("set Text") << Step::SetText << 1 << 0 << 0;
    QTest::newRow("set URL") << Step::SetURL << 0 << 1 << 0;
    QTest::newRow("set ShowToolTip") << Step::SetShowToolTip << 0 << 0 << 1;
    // Resetting counts as setting Text and the flag once each, while the URL goes in silently.
    QTest::newRow("InitProperties") << Step::Init << 1 << 0 << 1;
    QTest::newRow("ReadProperties") << Step::ReadFull << 1 << 0 << 1;
    // Text is announced twice, first with the stored value and again when the defaults replace it;
    // the flag is announced only for its default, because the stored one never gets as far as
    // being set.
    QTest::newRow("ReadProperties falling back") << Step::ReadUnreadable << 2 << 0 << 1;
}

void TestURLLink::notifications()
{
    QFETCH(Step, step);
    QFETCH(int, textChanges);
    QFETCH(int, urlChanges);
    QFETCH(int, toolTipFlagChanges);

    URLLink link;
    // The spies are attached after construction, so notifications from building the control are
    // not counted.
    QSignalSpy text(&link, &URLLink::TextChanged);
    QSignalSpy url(&link, &URLLink::URLChanged);
    QSignalSpy flag(&link, &URLLink::ShowToolTipChanged);

    perform(step, link);

    QCOMPARE(text.count(), textChanges);
    QCOMPARE(url.count(), urlChanges);
    QCOMPARE(flag.count(), toolTipFlagChanges);
}

QTEST_MAIN(TestURLLink)
#include "test_urllink.moc"
