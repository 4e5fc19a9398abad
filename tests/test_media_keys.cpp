// The media keys (MPRIS) over the window and the recording player, driven on a
// private session bus with gdbus and playerctl as the desktop would.
#include "platform/files/locale_bytes.h"
#include "platform/files/supported_types.h"
#include "platform/forms/forms_slider.h"
#include "platform/table_registry.h"
#include "player/form1.h"
#include "player/media_keys/mpris_service.h"
#include "player/window_media_keys.h"
#include "support/fake_media_player.h"
#include "support/modal_driver.h"
#include "support/recording_platform.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <memory>

namespace {
// Tools call the service by this full name, and playerctl's "-p tarnwick" picks it by the part
// after "org.mpris.MediaPlayer2.". A service that registered under another name would be out of
// reach of both.
const QString kBusName = QStringLiteral("org.mpris.MediaPlayer2.tarnwick");
const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
// Rows 0 to 2 of the list in a new fixture. A test that adds a file of its own therefore finds it
// at row 3.
const QStringList kEntries{"/music/a.mp3", "/music/b.mp3", "/music/c.mp3"};
// Where the volume tests put the player first: the volume slider at 2000.
constexpr int kLevelBefore = -500;

// Records each message and, when modal is set, also shows it as the program
// does: in a modal box, until the test closes it.
struct MessagePlatform : RecordingPlatform {
    // Off by default, because a modal box would hold the caller in its own event loop until
    // something closes it; most tests only look at the recorded messages.
    bool modal = false;

    // Recording comes before the box, so a test can already count the message while the box is
    // still open.
    void messageBox(const QString& text, int style, const QString& title) override
    {
        RecordingPlatform::messageBox(text, style, title);
        if (modal)
            QMessageBox(QMessageBox::NoIcon, title, text).exec();
    }
};

// The window over a recording player, as main() builds it, published on a bus.
struct MediaKeysFixture {
    // The order of these members matters: the form keeps to the player, platform and registry
    // above it, the keys to the form, and the service to the keys. Destruction runs the other way,
    // so the service leaves the bus side before the window and the player go.
    FakeMediaPlayer player;
    MessagePlatform platform;
    TableRegistry registry;
    Form1 form{player, platform, registry};
    WindowMediaKeys keys{form};
    std::unique_ptr<MprisService> service;

    // The bus may be one that is not connected; the two tests without a bus pass such a
    // connection.
    explicit MediaKeysFixture(const QDBusConnection& bus)
    {
        // In seconds. It is told over MPRIS in microseconds, so 200 here is an mpris:length of
        // 200000000.
        player.reportedDuration = 200;
        form.List1->addItems(kEntries);
        form.show();
        // Created last, when the list is filled and the window is shown, so the first state it can
        // publish is that of a window ready for use.
        service = std::make_unique<MprisService>(keys, bus);
    }
    // Through the window's buttons: "stopped", "playing", "paused", or "pause
    // stop play", after which the Pause button offers Resume while the track plays.
    void bringTo(const QString& before)
    {
        // The full run for this word is Play, Pause, Stop here and then Play from the next
        // condition, four presses in all. "stopped" passes all three conditions by and presses
        // nothing; "paused" is Play and then Pause.
        if (before == "pause stop play") {
            form.CmdPlay_Click();
            form.CmdPause_Click();
            form.CmdStop_Click();
        }
        if (before != "stopped")
            form.CmdPlay_Click();
        if (before == "paused")
            form.CmdPause_Click();
    }
    // The player's commands alone: reading what plays is not counted.
    QStringList commands() const
    {
        // The filter goes by the start of the recorded text, so "volume" drops a reading of the
        // level while "setVolume(-602)" and "setMute(false)" stay in. A new kind of reading in the
        // fake player has to be added here, or the exact comparisons of commands fail.
        QStringList commands;
        for (const QString& call : player.calls)
            if (!call.startsWith("duration") && !call.startsWith("volume") && call != "mute" && call != "balance")
                commands.append(call);
        return commands;
    }
};

// One PropertiesChanged signal as it came over the bus: the interface it speaks of and the new
// values by property name.
struct PropertyChange {
    QString interface;
    QVariantMap changed;
};

// Moves a slider as the user does, so its Scroll handler runs.
void scrollTo(FormsSlider& slider, int value)
{
    // The value is set before the signal goes out, so a handler that reads the slider finds the
    // new place and not the old one.
    slider.setValue(value);
    emit slider.Scroll();
}

// The player's hundredth of a decibel is about 0.00012 of MPRIS's Volume near 1.0.
bool isVolumeNear(const QVariant& volume, double expected)
{
    // The type is checked because an invalid variant, as from a failed Get or a signal without
    // Volume, turns into 0.0 and would pass for silence. The level follows 10^(hundredths of a
    // decibel / 2000): -602 gives 0.50003, which passes for 0.5, while -601 gives 0.5006 and
    // fails. At -10000 the formula gives 0.00001, which counts as 0.0 here.
    return volume.typeId() == QMetaType::Double && std::abs(volume.toDouble() - expected) < 2e-4;
}
} // namespace

// Runs the service and its clients in one process around a private dbus-daemon that lives from
// initTestCase to cleanupTestCase. Each test builds a new MediaKeysFixture on the connection named
// "player", acts through a tool, a raw D-Bus message or the window, and then compares three sides:
// the calls the fake player recorded, what the window shows, and what the bus answers. Signals
// come back through the second connection, "observer", into changes_ and seeks_. Service and test
// share a thread, so waiting has to keep the event loop turning.
class TestMediaKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void commandsRunTheButtons_data();
    void commandsRunTheButtons();
    void answeredBeforeTheMessageBox();
    void nothingUnderAModalWindow_data();
    void nothingUnderAModalWindow();
    void playNeedsAnEntry_data();
    void playNeedsAnEntry();
    void burstsAreMerged_data();
    void burstsAreMerged();
    void failedCommandsChangeNothingTold_data();
    void failedCommandsChangeNothingTold();
    void positionMovesTheSlider_data();
    void positionMovesTheSlider();
    void seekedForEveryJump_data();
    void seekedForEveryJump();
    void volumeAtStartIsThePlayers_data();
    void volumeAtStartIsThePlayers();
    void volumeMovesItsSlider_data();
    void volumeMovesItsSlider();
    void mixerVolumeIsTold_data();
    void mixerVolumeIsTold();
    void mutedIsSilence_data();
    void mutedIsSilence();
    void volumeSetWhileMutedUnmutes();
    void metadataOfTheCurrentFile();
    void urlHoldsTheNamesBytes_data();
    void urlHoldsTheNamesBytes();
    void metadataFromTheTags_data();
    void metadataFromTheTags();
    void changesAreTold_data();
    void changesAreTold();
    void metadataToldOncePerAnswer_data();
    void metadataToldOncePerAnswer();
    void propertiesAsDBusDefines_data();
    void propertiesAsDBusDefines();
    void introspectionNamesEachInterfaceOnce();
    void whoItIsAndRaise();
    void goesOnWithoutABus();
    void playerNoticesReachTheWindow();

    // This and seeked() must be slots for the string-based connect in initTestCase. Qt Test runs
    // private slots as tests, but not those that take arguments, so these two are left alone.
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&);
    void seeked(qlonglong position);

private:
    // Returns what the program printed on standard output, trimmed. Errors of the tools go to
    // standard error, so a refused call gives an empty string here.
    QString run(const QString& program, const QStringList& arguments);
    // Split from finish() so that a test can have a call under way while it does something else,
    // as answeredBeforeTheMessageBox() needs.
    void start(QProcess& process, const QString& program, const QStringList& arguments);
    QString finish(QProcess& process);
    QString call(const QString& method, const QStringList& arguments = {});
    static QStringList callArguments(const QString& method, const QStringList& arguments = {});
    QDBusMessage callProperties(const QString& method, const QVariantList& arguments);
    QDBusMessage setVolume(const QVariant& value);
    QVariant volume();
    QString playerctl(const QStringList& arguments) { return run("playerctl", QStringList{"-p", "tarnwick"} + arguments); }

    // One daemon serves all tests; starting one for each row would be slow and would need new
    // connections each time.
    QProcess daemon_;
    // Where the daemon listens, as it printed it. The connections made here and the tools'
    // environment both take it, which keeps the tests off the desktop's own session bus.
    QString address_;
    // Not emptied between tests, so signals from an earlier test may still be in it. A test that
    // reads it clears it first, after its set-up has gone quiet; the same holds for seeks_.
    QList<PropertyChange> changes_;
    // Positions in microseconds, in the order the Seeked signals arrived.
    QList<qlonglong> seeks_;
};

void TestMediaKeys::initTestCase()
{
    // --print-address gives the address as a line on standard output, and --nofork keeps the
    // daemon as our direct child, so that killing this process ends the daemon itself.
    daemon_.start("dbus-daemon", {"--session", "--print-address", "--nofork"});
    QVERIFY2(daemon_.waitForStarted(), "dbus-daemon is missing");
    // Waits for a whole line, since half an address would be read as a wrong one. The line also
    // tells that the daemon is far enough along to be connected to.
    QVERIFY(QTest::qWaitFor([&] { return daemon_.canReadLine(); }, 10000));
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    // A connection apart from the service's, so that calls and signals really travel through the
    // daemon. callProperties() later finds it again by this name.
    QDBusConnection observer = QDBusConnection::connectToBus(address_, "observer");
    QVERIFY(observer.isConnected());
    // The empty service name accepts the signal from any sender. No fixture exists yet at this
    // point, so the player's name has no owner to match against.
    QVERIFY(observer.connect(QString(), kObjectPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                             this, SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
    QVERIFY(observer.connect(QString(), kObjectPath, "org.mpris.MediaPlayer2.Player", "Seeked", this,
                             SLOT(seeked(qlonglong))));
}

void TestMediaKeys::cleanupTestCase()
{
    // QtDBus keeps named connections until they are dropped by name. Tests that ask for "player"
    // after the first one get the same connection back, so one disconnect at the end is enough.
    QDBusConnection::disconnectFromBus("observer");
    QDBusConnection::disconnectFromBus("player");
    daemon_.kill();
    daemon_.waitForFinished();
}

void TestMediaKeys::propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&)
{
    // The third argument, the properties named without a value, is not kept: the tests look for
    // the values themselves.
    changes_.append({interface, changed});
}

void TestMediaKeys::seeked(qlonglong position)
{
    seeks_.append(position);
}

QString TestMediaKeys::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    start(process, program, arguments);
    return finish(process);
}

void TestMediaKeys::start(QProcess& process, const QString& program, const QStringList& arguments)
{
    // Starts from the real environment, so that PATH still finds the tools, and changes only the
    // bus address; "--session" then means the private bus for gdbus, dbus-send and playerctl
    // alike.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", address_);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
}

// The player answers on this thread, so the tool runs while events are handled.
QString TestMediaKeys::finish(QProcess& process)
{
    // A process that has already ended has started.
    if (!process.waitForStarted() && process.error() == QProcess::FailedToStart)
        return QStringLiteral("%1 is missing").arg(process.program());
    // The 20 seconds are well above the 5 seconds gdbus is given for an answer, so a call left
    // unanswered ends by itself with an error. The kill is for a tool that hangs, and what it
    // printed until then is still returned.
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000)) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The answer is in GVariant text: "()" from a method that returns nothing, and a tuple such as
// "(<false>,)" from a Get.
QString TestMediaKeys::call(const QString& method, const QStringList& arguments)
{
    return run("gdbus", callArguments(method, arguments));
}

// A call not answered in a few seconds is one that waits for the window.
QStringList TestMediaKeys::callArguments(const QString& method, const QStringList& arguments)
{
    // gdbus counts --timeout in seconds. The arguments follow the method's name in the order the
    // D-Bus method declares them.
    return QStringList{"call", "--session", "--timeout", "5", "--dest", kBusName, "--object-path", kObjectPath,
                       "--method", method} + arguments;
}

// org.freedesktop.DBus.Properties through our own connection, for values that
// command-line tools cannot send with their type (not a number, the
// infinities), and answers with theirs.
QDBusMessage TestMediaKeys::callProperties(const QString& method, const QVariantList& arguments)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(kBusName, kObjectPath, "org.freedesktop.DBus.Properties", method);
    message.setArguments(arguments);
    // Sent without blocking, because the service that must answer lives on this same thread; a
    // blocking call would wait for itself. The D-Bus limit of 5 seconds is shorter than the wait
    // below, so a missing answer normally comes back as an error reply, and the empty message is
    // the last resort.
    const QDBusPendingCall pending = QDBusConnection("observer").asyncCall(message, 5000);
    if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 10000))
        return {};
    return pending.reply();
}

QDBusMessage TestMediaKeys::setVolume(const QVariant& value)
{
    // Set takes its value as a D-Bus variant. The wrapper carries the value with its own type, so
    // an int arrives as an Int32 and a bool as a Boolean, which the refused rows of
    // volumeMovesItsSlider_data() depend on.
    const QVariant wrapped = QVariant::fromValue(QDBusVariant(value));
    return callProperties("Set", {"org.mpris.MediaPlayer2.Player", "Volume", wrapped});
}

// An answer without a value gives an invalid QVariant, which isVolumeNear() turns down, so a
// failed Get cannot be taken for silence. Get packs its value in a variant, hence the unwrapping.
QVariant TestMediaKeys::volume()
{
    const QDBusMessage reply = callProperties("Get", {"org.mpris.MediaPlayer2.Player", "Volume"});
    if (reply.arguments().isEmpty())
        return {};
    return qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant();
}

void TestMediaKeys::commandsRunTheButtons_data()
{
    // The row selected before anything is pressed; -1 means no entry is selected.
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("before"); // as MediaKeysFixture::bringTo takes it
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("caption"); // of the Pause button
    QTest::addColumn<int>("selectedAfter");
    const QStringList none;
    // Starting a file takes two calls of the player, naming the file and playing it. Resuming a
    // paused one is "play" alone, and this difference tells the two apart in the rows below.
    const QStringList playB{"setFileName(/music/b.mp3)", "play"};
    const QString pause = "Pause";
    const QString resume = "Resume";
    QTest::newRow("Play when stopped plays the selected entry")
        << 1 << "stopped" << "Play" << playB << "Playing" << pause << 1;
    QTest::newRow("Play when paused resumes")
        << 1 << "paused" << "Play" << QStringList{"play"} << "Playing" << pause << 1;
    QTest::newRow("Play when playing does nothing") << 1 << "playing" << "Play" << none << "Playing" << pause << 1;
    // The caption names what the button would do next, so it reads "Resume" exactly when this row
    // has paused the track.
    QTest::newRow("Pause when playing")
        << 1 << "playing" << "Pause" << QStringList{"pause"} << "Paused" << resume << 1;
    QTest::newRow("Pause when paused does nothing") << 1 << "paused" << "Pause" << none << "Paused" << resume << 1;
    QTest::newRow("Pause when stopped does nothing") << 1 << "stopped" << "Pause" << none << "Stopped" << pause << 1;
    QTest::newRow("PlayPause when playing pauses")
        << 1 << "playing" << "PlayPause" << QStringList{"pause"} << "Paused" << resume << 1;
    QTest::newRow("PlayPause when paused resumes")
        << 1 << "paused" << "PlayPause" << QStringList{"play"} << "Playing" << pause << 1;
    QTest::newRow("PlayPause when stopped plays")
        << 1 << "stopped" << "PlayPause" << playB << "Playing" << pause << 1;
    QTest::newRow("Stop") << 1 << "playing" << "Stop" << QStringList{"stop"} << "Stopped" << pause << 1;
    // From row 1 the next entry is row 2, and the selection moves along with what plays.
    QTest::newRow("Next plays the entry after the selected one")
        << 1 << "playing" << "Next" << QStringList{"setFileName(/music/c.mp3)", "play"} << "Playing" << pause << 2;
    // Starting from stopped shows that moving to another entry also starts it.
    QTest::newRow("Previous plays the entry before it")
        << 1 << "stopped" << "Previous" << QStringList{"setFileName(/music/a.mp3)", "play"} << "Playing" << pause
        << 0;
    // At either end of the list the command does not wrap round: row 2 stays row 2, and what was
    // playing goes on untouched.
    QTest::newRow("nothing after the last entry") << 2 << "playing" << "Next" << none << "Playing" << pause << 2;
    QTest::newRow("nothing before the first entry") << 0 << "paused" << "Previous" << none << "Paused" << resume << 0;
    QTest::newRow("Next with nothing selected plays the first")
        << -1 << "stopped" << "Next" << QStringList{"setFileName(/music/a.mp3)", "play"} << "Playing" << pause << 0;
    // The Pause button offers Resume while the track plays: the first press
    // plays on, a second one pauses, so that the window and the player agree.
    QTest::newRow("Pause after Pause, Stop, Play pauses")
        << 1 << "pause stop play" << "Pause" << QStringList{"play", "pause"} << "Paused" << resume << 1;
    QTest::newRow("PlayPause after Pause, Stop, Play pauses")
        << 1 << "pause stop play" << "PlayPause" << QStringList{"play", "pause"} << "Paused" << resume << 1;
    // The track already plays, so the window is not touched and its button goes on offering
    // Resume.
    QTest::newRow("Play after Pause, Stop, Play does nothing")
        << 1 << "pause stop play" << "Play" << none << "Playing" << resume << 1;
}

void TestMediaKeys::commandsRunTheButtons()
{
    QFETCH(int, selected);
    QFETCH(QString, before);
    QFETCH(QString, method);
    QFETCH(QStringList, commands);
    QFETCH(QString, status);
    QFETCH(QString, caption);
    QFETCH(int, selectedAfter);
    MediaKeysFixture f(QDBusConnection::connectToBus(address_, "player"));
    // Checked first, because the tools below address exactly this name; without it the later
    // comparisons would fail with empty answers that do not tell why.
    QCOMPARE(f.service->serviceName(), kBusName);
    f.form.List1->setCurrentRow(selected);
    f.bringTo(before);
    // bringTo() has made the player do things too. From here on the list holds only what the D-Bus
    // command causes.
    f.player.calls.clear();
    // The event loop turns until gdbus has ended, which gives the command its chance to run before
    // the comparisons. For a command that does nothing, this is also the time in which a wrong
    // call would be recorded.
    call("org.mpris.MediaPlayer2.Player." + method);
    QCOMPARE(f.commands(), commands);
    // The status is read over the bus and the caption and row from the window, so the two cannot
    // drift apart unnoticed.
    QCOMPARE(playerctl({"status"}), status);
    QCOMPARE(f.form.CmdPause->text(), caption);
    QCOMPARE(f.form.List1->currentRow(), selectedAfter);
    // Of the rows that end stopped, only "Stop" began with a track; there the field for the file
    // must be empty again.
    if (status == "Stopped" && before != "stopped")
        QCOMPARE(f.form.Text1->text(), QString());
    QVERIFY(f.platform.messages.isEmpty());
}

// Play with no entry selected tells "No file to play" in a modal box; the call
// is answered while the box is open, and more calls open no second box.
void TestMediaKeys::answeredBeforeTheMessageBox()
{
    MediaKeysFixture f(QDBusConnection::connectToBus(address_, "player"));
    // The list still has its entries, unlike in playNeedsAnEntry(), where it is empty. That is why
    // a message is due here and none there.
    f.form.List1->clearSelection();
    f.platform.modal = true;
    // Only started here. Its answer is collected inside the modal box, which opens while the loop
    // further down handles events.
    QProcess first;
    start(first, "gdbus", callArguments("org.mpris.MediaPlayer2.Player.Play"));
    QStringList answers;
    // Runs inside the box's own event loop. finish() and call() keep that loop turning, so the
    // service can answer here although the box has not been closed.
    whenModalOpens([&](QWidget& box) {
        answers << finish(first);
        // The two further calls are made only if the first was answered; otherwise they would just
        // wait out their time limits as well. The missing answers then fail the comparison of the
        // list.
        if (answers.constFirst() == "()")
            answers << call("org.mpris.MediaPlayer2.Player.Play") << call("org.mpris.MediaPlayer2.Player.PlayPause");
        // Without this the box's exec() would not return, and the test would hang in it.
        box.close();
    });
    // Both halves are needed: no modal window is active before the box opens either, so a box must
    // have been seen first and be gone now.
    QVERIFY(QTest::qWaitFor([] { return !lastModalClass().isEmpty() && !QApplication::activeModalWidget(); },
                            20000));
    QCOMPARE(answers, (QStringList{"()", "()", "()"}));
    // Three calls were answered and one message was recorded, so the later two asked the platform
    // for nothing.
    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.platform.messages[0].text, QString("No file to play"));
}

void TestMediaKeys::nothingUnderAModalWindow_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("status"); // before and after, as MediaKeysFixture::bringTo takes it
    const QString player = "org.mpris.MediaPlayer2.Player.";
    // The state is chosen so that the command would have an effect if the window were free: Play
    // starts from "paused" and Stop from "playing". A row that would do nothing anyway would prove
    // nothing.
    QTest::newRow("Play") << player + "Play" << QStringList{} << "paused";
    QTest::newRow("PlayPause") << player + "PlayPause" << QStringList{} << "paused";
    QTest::newRow("Pause") << player + "Pause" << QStringList{} << "playing";
    QTest::newRow("Stop") << player + "Stop" << QStringList{} << "playing";
    QTest::newRow("Next") << player + "Next" << QStringList{} << "paused";
    QTest::newRow("Previous") << player + "Previous" << QStringList{} << "paused";
    // An offset in microseconds, here 10 seconds forward.
    QTest::newRow("Seek") << player + "Seek" << QStringList{"10000000"} << "playing";
    // The angle brackets are GVariant text for a variant, which is what the Set method takes as
    // its third argument; inside is the double 0.5.
    QTest::newRow("Volume") << "org.freedesktop.DBus.Properties.Set"
                            << QStringList{"org.mpris.MediaPlayer2.Player", "Volume", "<0.5>"} << "playing";
}

// As clicks on the window do nothing then, and the window stays as it was.
void TestMediaKeys::nothingUnderAModalWindow()
{
    QFETCH(QString, method);
    QFETCH(QStringList, arguments);
    QFETCH(QString, status);
    MediaKeysFixture f(QDBusConnection::connectToBus(address_, "player"));
    f.form.List1->setCurrentRow(1);
    f.bringTo(status);
    // A place away from the full volume of 2500 and from what 0.5 would give, 1898, so that a move
    // of the slider would be seen.
    f.form.Slider3->setValue(2000);
    const QString caption = f.form.CmdPause->text();
    f.player.calls.clear();
    // A modal child shown with show() blocks input to the window as a box would, but lets the test
    // run on; exec() would hold it here.
    QDialog dialog(&f.form);
    dialog.setModal(true);
    dialog.show();
    QCOMPARE(QApplication::activeModalWidget(), &dialog);
    // The caller still gets its normal answer. The command is dropped without an error.
    QCOMPARE(call(method, arguments), QString("()"));
    // The answer may be sent before the command would run, so a late effect gets time to appear
    // before the comparisons.
    QTest::qWait(50);
    QCOMPARE(f.commands(), QStringList());
    QCOMPARE(f.form.List1->currentRow(), 1);
    QCOMPARE(f.form.CmdPause->text(), caption);
    QCOMPARE(f.form.Slider3->value(), 2000);
    dialog.close();
    // The same word serves as bringTo()'s state and, with a capital, as the MPRIS status: "paused"
    // becomes "Paused".
    status[0] = status[0].toUpper();
    // Asked once the dialog is closed, so a Play, Pause or Stop held back until then would show in
    // the status.
    QCOMPARE(playerctl({"status"}), status);
}

// MPRIS: a call the player cannot do has no effect, so no message either.
void TestMediaKeys::playNeedsAnEntry_data()
{
    QTest::addColumn<QString>("method");
    QTest::newRow("Play") << "Play";
    QTest::newRow("PlayPause") << "PlayPause";
}

void TestMediaKeys::playNeedsAnEntry()
{
    QFETCH(QString, method);
    MediaKeysFixture f(QDBusConnection::connectToBus(address_, "player"));
    // An empty list leaves nothing that could be selected or played, which is the state CanPlay
    // has to tell as false.
    f.form.List1->clear();
    f.player.calls.clear();
    QCOMPARE(call("org.freedesktop.DBus.Properties.Get", {"org.mpris.MediaPlayer2.Player", "CanPlay"}),
             QString("(<false>,)"));
    QCOMPARE(call("org.mpris.MediaPlayer2.Player." + method), QString("()"));
    QTest::qWait(50);
    QCOMPARE(f.commands(), QStringList());
    QVERIFY(f.platform.messages.isEmpty());
}

void TestMediaKeys::burstsAreMerged_data()
{
    // A round may hold several calls and is sent a hundred times. The commands that "last" names
    // are sent once, after all the rounds.
    QTest::addColumn<QStringList>("round"); // calls as dbus-send takes them: method, then arguments
    QTest::addColumn<QStringList>("last");  // after the rounds
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("lastCommand");
    const QStringList stopAndPlayPause{"Stop", "PlayPause"};
    QTest::newRow("Stop and PlayPause, ending in PlayPause")
        << stopAndPlayPause << QStringList{} << "Playing" << "play";
    QTest::newRow("Stop and PlayPause, ending in Stop")
        << stopAndPlayPause << QStringList{"Stop"} << "Stopped" << "stop";
    // 100 seconds forward from 50, past the end of the 200 s track.
    QTest::newRow("seeks go as far as all of them")
        << QStringList{"Seek int64:1000000"} << QStringList{} << "Playing" << "setCurrentPosition(150)";
}

// Calls sent without waiting for answers, while the window is busy: the
// commands that wait together run once each, in the order they last came.
void TestMediaKeys::burstsAreMerged()
{
    QFETCH(QStringList, round);
    QFETCH(QStringList, last);
    QFETCH(QString, status);
    QFETCH(QString, lastCommand);
    MediaKeysFixture f(QDBusConnection::connectToBus(address_, "player"));
    f.form.List1->setCurrentRow(1);
    f.bringTo("playing");
    // A hundred seeks of 1000000 microseconds are 100 seconds, and from 50 seconds they lead to
    // 150, still inside the track of 200. If only the last seek of a merged group counted, the
    // position would come out far too low.
    f.player.reportedPosition = 50;
    f.player.calls.clear();
    // Ends in "Player.", so a method's name, with its arguments if it has any, can be put right
    // behind it.
    const QString send = "dbus-send --session --type=method_call --dest=" + kBusName + " " + kObjectPath
        + " org.mpris.MediaPlayer2.Player.";
    // Gives each method of the round a command line of its own: Stop and PlayPause become
    // "dbus-send ... Stop; dbus-send ... PlayPause".
    const QString sendRound = send + round.join("; " + send);
    QString burst = QString("for i in $(seq 100); do %1; done").arg(sendRound);
    for (const QString& call : last)
        burst += "; " + send + call;
    QProcess sender;
    start(sender, "bash", {"-c", burst});
    // Blocks this thread, as a slow command would, while the calls arrive.
    QVERIFY(sender.waitForFinished(60000));
    // The exit code is that of the last dbus-send, so it tells that the end of the burst went out,
    // and that end decides the expected status.
    QCOMPARE(sender.exitCode(), 0);
    // One command runs at each turn of the event loop.
    QTRY_COMPARE(f.commands().value(f.commands().size() - 1), lastCommand);
    QCOMPARE(playerctl({"status"}), status);
    // Stop followed by PlayPause from stopped makes "stop", "setFileName(...)" and "play", three
    // player calls. Two hundred unmerged calls would make hundreds; the limit of six leaves some
    // room for how the calls group on arrival.
    QVERIFY2(f.commands().size() <= 6, qPrintable(f.commands().join(", ")));
}

// A player that refuses a step leaves the status where it was: the window skips
// a failing play without a word, and tells of a failing pause.
void TestMediaKeys::failedCommandsChangeNothingTold_data()
{
    // The name of the player's call that is to fail, as the fake player records it.
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("before"); // as MediaKeysFixture::bringTo takes it
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("status");
    QTest::newRow("play fails") << "play" << "stopped" << "Play" << "Stopped";
    QTest::newRow("pause fails") << "pause" << "playing" << "Pause" << "Playing";
    QTest::newRow("stop fails") << "stop" << "playing" << "Stop" << "Playing";
    // The first press plays on; the second, failing, is the last.
    QTest::newRow("pause fails after Pause, Stop, Play") << "pause" << "pause stop play" << "Pause" << "Playing";
}

void TestMediaKeys::failedCommandsChangeNothingTold()
{
    QFETCH(QString, failing);
    QFETCH(QString, before);
    QFETCH(QString, method);
    QFETCH(QString, status);
    MediaKeysFixture f(QDBusConnection::connectToBus(address_, "player"));
    f.form.List1->setCurrentRow(0);
    f.bringTo(before);
    f.player.calls.clear();
    // Set only after bringTo(), which needs the same calls to succeed to reach the state before.
    f.player.failing = {failing};
    call("org.mpris.MediaPlayer2.Player." + method);
    // Proves that the refused step was really tried. Without it, a command that did not run at all
    // would leave the same status and pass.
    QVERIFY(f.player.calls.contains(failing));
    QCOMPARE(playerctl({"status"}), status);
}

void TestMediaKeys::positionMovesTheSlider_data()
{
    // playerctl's position: absolute seconds, or an offset with + or -; or
    // {"Seek", offset in microseconds}, sent with gdbus.
    QTest::addColumn<QStringList>("position");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<int>("slider");
    const QStringList playNext{"setFileName(/music/c.mp3)", "play"};
    QTest::newRow("to a position") << QStringList{"30"} << QStringList{"setCurrentPosition(30)"} << 30;
    QTest::newRow("forward") << QStringList{"10+"} << QStringList{"setCurrentPosition(60)"} << 60;
    // All offsets count from 50 seconds, so 15 back is 35. In the next row 90 back would be -40,
    // which is held at 0.
    QTest::newRow("back") << QStringList{"15-"} << QStringList{"setCurrentPosition(35)"} << 35;
    QTest::newRow("back past the start") << QStringList{"90-"} << QStringList{"setCurrentPosition(0)"} << 0;
    // An absolute position past the 200 seconds is no jump at all: the slider stays at 50 and the
    // player gets no call. An offset past the end, as in the next row, goes on to the next entry
    // instead.
    QTest::newRow("beyond the track is ignored") << QStringList{"500"} << QStringList{} << 50;
    // The next track starts at its beginning, and the slider shows it at once.
    QTest::newRow("forward past the end plays the next entry") << QStringList{"300+"} << playNext << 0;
    // The largest 64-bit number. Adding it to the 50000000 microseconds already played would
    // overflow, and a sum that wrapped to a negative number would go to the start instead of the
    // next entry.
    QTest::newRow("the largest offset plays the next entry")
        << QStringList{"Seek", "9223372036854775807"} << playNext << 0;
    // The smallest 64-bit number, whose positive counterpart does not fit the type. It has to act
    // like any other step back past the start.
    QTest::newRow("the smallest offset goes to the start")
        << QStringList{"Seek", "-9223372036854775808"} << QStringList{"setCurrentPosition(0)"} << 0;
}

void TestMediaKeys::positionMovesTheSlider()
{
    QFETCH(QStringList, position);
    QFETCH(QStringList, commands);
    QFETCH(int, slider);
    MediaKeysFixture f(QDBusConnection::connectToBus(address_, "player"));
    f.form.List1->setCurrentRow(1);
    f.form.CmdPlay_Click();
    // The player's clock and the window's slider are both put at 50 seconds, since the position
    // can be read from the one and shown by the other.
    f.player.reportedPosition = 50;
    f.form.Slider1->setValue(50);
    f.player.calls.clear();
    // The "int64" in front gives gdbus the type, and it also keeps a negative number from starting
    // with a minus, which a command line would read as an option.
    if (position.constFirst() == "Seek")
        call("org.mpris.MediaPlayer2.Player.Seek", {"int64 " + position.constLast()});
    else
        playerctl({"position", position.constFirst()});
    QCOMPARE(f.commands(), commands);
    // The tick the command wakes shows the new place.
    QTRY_COMPARE(f.form.Slider1->value(), slider);
}

void TestMediaKeys::seekedForEveryJump_data()
{
    QTest::addColumn<QString>("jump");
    QTest::addColumn<QList<qlonglong>>("seeked"); // microseconds
    // An arrow key moves the slider by 1 second and a page key by 5, so from 50 they land on 51
    // and 55.
    QTest::newRow("a key on the slider") << "Right" << QList<qlonglong>{51'000'000};
    QTest::newRow("a page key on the slider") << "PageUp" << QList<qlonglong>{55'000'000};
    // The slider passes 60 and 70 on the way, yet one signal is expected, for 80 alone.
    QTest::newRow("a drag, where it lands") << "drag" << QList<qlonglong>{80'000'000};
    QTest::newRow("MPRIS Seek") << "10+" << QList<qlonglong>{60'000'000};
    QTest::newRow("MPRIS SetPosition") << "30" << QList<qlonglong>{30'000'000};
    // Clients count on by themselves while a track plays. Seeked is for a position they could not
    // have worked out, so normal running must not send it.
    QTest::newRow("the clock running") << "tick" << QList<qlonglong>{};
}

void TestMediaKeys::seekedForEveryJump()
{
    QFETCH(QString, jump);
    QFETCH(QList<qlonglong>, seeked);
    MediaKeysFixture f(QDBusConnection::connectToBus(address_, "player"));
    f.form.List1->setCurrentRow(1);
    f.form.CmdPlay_Click();
    f.player.reportedPosition = 50;
    f.form.Slider1->setValue(50);
    // Lets signals from starting the track and placing the slider arrive, so the next line can
    // throw them away and only the jump is counted.
    QTest::qWait(50);
    seeks_.clear();
    FormsSlider& slider = *f.form.Slider1;
    if (jump == "Right" || jump == "PageUp") {
        QTest::keyClick(&slider, jump == "Right" ? Qt::Key_Right : Qt::Key_PageUp);
    } else if (jump == "drag") {
        // While the slider is held down, its position moves as under the mouse; letting go is what
        // ends the drag.
        slider.setSliderDown(true);
        for (int value : {60, 70, 80})
            slider.setSliderPosition(value);
        slider.setSliderDown(false);
    } else if (jump == "tick") {
        // The fake clock goes on by 3 seconds without real waiting, and the timer's handler is
        // called by hand, so the slider must go from 50 to 53. That it moved shows that the tick
        // did run, and the empty list of signals means something.
        f.player.clock.advance(std::chrono::seconds(3));
        f.form.Timer1_Timer();
        QCOMPARE(slider.value(), 53);
    } else {
        playerctl({"position", jump});
    }
    // A round trip through the bus, which sends what the player sent before it.
    call("org.freedesktop.DBus.Peer.Ping");
    QTest::qWait(50);
    QCOMPARE(seeks_, seeked);
}

// What the player plays at, changed behind the window's back: told from the
// player, not from the slider.
void TestMediaKeys::volumeAtStartIsThePlayers_data()
{
    QTest::addColumn<int>("playerVolume");
    QTest::addColumn<double>("volume");
    // The player's level is in hundredths of a decibel, with 0 for full: -2000 gives
    // 10^(-2000/2000) = 0.1.
    QTest::newRow("full volume") << 0 << 1.0;
    QTest::newRow("20 dB down") << -2000 << 0.1;
    QTest::newRow("silent") << -10000 << 0.0;
    QTest::newRow("below silent") << -12000 << 0.0;
    // 10^(300/2000) is 1.4125. Reading does not cap the level at 1.0, although setting does, as
    // the row "above full is full" in volumeMovesItsSlider_data() shows.
    QTest::newRow("louder than full, by the mixer") << 300 << 1.4125;
}

void TestMediaKeys::volumeAtStartIsThePlayers()
{
    QFETCH(int, playerVolume);
    QFETCH(double, volume);
    MediaKeysFixture f(QDBusConnection::connectToBus(address_, "player"));
    // Set directly in the fake player once the window is up, so the window's slider does not
    // follow and the two differ on purpose.
    f.player.reportedVolume = playerVolume;
    QCOMPARE(f.form.Slider3->value(), 2500); // the full volume the window opened with
    // Written with this-> because the fetched column "volume" hides the method of the same name.
    const QVariant read = this->volume();
    QVERIFY2(isVolumeNear(read, volume), qPrintable(read.toString()));
    QVERIFY(isVolumeNear(playerctl({"volume"}).toDouble(), volume));
}

void TestMediaKeys::volumeMovesItsSlider_data()
{
    QTest::addColumn<QVariant>("set");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("playerVolume");
    QTest::addColumn<int>("slider");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("volume"); // read back
    const QString none;
    const QString invalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
    // Before each row: the slider at 2000, the player 5 dB down.
    const double volumeBefore = 0.5623;
    // Silence is -10000 for the player, far below the slider's lowest level, so the slider only
    // shows its end, 0.
    QTest::newRow("silence") << QVariant(0.0) << none << -10000 << 0 << "0 %" << 0.0;
    // 2000 * log10(0.5) is -602.06, taken as -602. The slider is 2500 above the level, so it
    // stands at 1898, and 1898 / 2500 is 75.9 percent, shown as 75 without rounding up.
    QTest::newRow("half the amplitude, 6 dB down") << QVariant(0.5) << none << -602 << 1898 << "75 %" << 0.5;
    QTest::newRow("full") << QVariant(1.0) << none << 0 << 2500 << "100 %" << 1.0;
    QTest::newRow("below the slider's range: the player takes it")
        << QVariant(0.01) << none << -4000 << 0 << "0 %" << 0.01;
    // Values outside 0.0 to 1.0 are brought to the nearer end and not refused: -0.5 acts as 0.0,
    // and 2.0 as 1.0.
    QTest::newRow("negative is silence") << QVariant(-0.5) << none << -10000 << 0 << "0 %" << 0.0;
    QTest::newRow("above full is full") << QVariant(2.0) << none << 0 << 2500 << "100 %" << 1.0;
    // These are of the right type, Double, so the Set succeeds, but they name no level. The player
    // must not be called and nothing may move.
    const QList<std::pair<const char*, QVariant>> ignored{
        {"not a number is ignored", qQNaN()},
        {"infinity is ignored", qInf()},
        {"minus infinity is ignored", -qInf()}};
    for (const auto& [row, value] : ignored)
        QTest::newRow(row) << value << none << kLevelBefore << 2000 << "80 %" << volumeBefore;
    // A value of another type is not converted, even where it could be: the Int32 1 is an error,
    // not full volume.
    const QList<std::pair<const char*, QVariant>> refused{
        {"an Int32 is refused", 1},
        {"a Boolean is refused", true},
        {"a String is refused", QString("loud")}};
    for (const auto& [row, value] : refused)
        QTest::newRow(row) << value << invalidArgs << kLevelBefore << 2000 << "80 %" << volumeBefore;
}

// As the user's move of the slider: the player, the slider and its caption
// follow; below the slider's range the player takes the exact level.
void TestMediaKeys::volumeMovesItsSlider()
{
    QFETCH(QVariant, set);
    QFETCH(QString, error);
    QFETCH(int, playerVolume);
    QFETCH(int, slider);
    QFETCH(QString, caption);
    QFETCH(double, volume);
    MediaKeysFixture f(QDBusConnection::connectToBus(address_, "player"));
    // Through the Scroll handler, so the player follows to 2000 - 2500 = -500, the level the next
    // line checks.
    scrollTo(*f.form.Slider3, 2000);
    QCOMPARE(f.player.reportedVolume, kLevelBefore);
    f.player.calls.clear();
    // A successful reply has an empty error name, which is what the rows with "none" compare with.
    QCOMPARE(setVolume(set).errorName(), error);
    QTest::qWait(50);
    QCOMPARE(f.form.Slider3->value(), slider);
    QCOMPARE(f.form.Label2->text(), caption);
    QCOMPARE(f.player.reportedVolume, playerVolume);
    // Works because no row that is carried out sets the player to -500. A new row that does so
    // would need a column of its own for this.
    const bool taken = playerVolume != kLevelBefore;
    // Exactly one call is expected. For 0.01 the slider stops at 0, which stands for -2500; if
    // moving it also set the player, a second call would undo the exact -4000.
    QCOMPARE(f.commands(), taken ? QStringList{QString("setVolume(%1)").arg(playerVolume)} : QStringList());
    const QVariant read = this->volume();
    QVERIFY2(isVolumeNear(read, volume), qPrintable(read.toString()));
    QVERIFY(f.platform.messages.isEmpty());
}

void TestMediaKeys::mixerVolumeIsTold_data()
{
    QTest::addColumn<int>("playerVolume");
    QTest::addColumn<int>("slider");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("volume");
    QTest::newRow("full") << 0 << 2500 << "100 %" << 1.0;
    QTest::newRow("6 dB down") << -602 << 1898 << "75 %" << 0.5;
    // The slider ends at 2500 below full, so -4000 shows as 0, while the bus must still tell
    // 10^(-4000/2000) = 0.01.
    QTest::newRow("below the slider's range") << -4000 << 0 << "0 %" << 0.01;
    QTest::newRow("silent") << -10000 << 0 << "0 %" << 0.0;
}

// The desktop's mixer changes our stream's level: the window shows it, and the
// bus is told the player's level, not the slider's.
void TestMediaKeys::mixerVolumeIsTold()
{
    QFETCH(int, playerVolume);
    QFETCH(int, slider);
    QFETCH(QString, caption);
    QFETCH(double, volume);
    MediaKeysFixture f(QDBusConnection::connectToBus(address_, "player"));
    scrollTo(*f.form.Slider3, 2000);
    // Lets the change told for the move to 2000 arrive and then drops it; otherwise it could be
    // taken for the mixer's.
    QTest::qWait(100);
    changes_.clear();
    f.player.mixerSetsVolume(playerVolume);
    QVERIFY(QTest::qWaitFor([&] { return !changes_.isEmpty(); }, 5000));
    QCOMPARE(changes_.constLast().interface, QString("org.mpris.MediaPlayer2.Player"));
    const QVariant told = changes_.constLast().changed.value("Volume");
    QVERIFY2(isVolumeNear(told, volume), qPrintable(told.toString()));
    QVERIFY(isVolumeNear(this->volume(), volume));
    QCOMPARE(f.form.Slider3->value(), slider);
    QCOMPARE(f.form.Label2->text(), caption);
    // Showing the mixer's level must not send the slider's own back to the player: in the row at
    // -4000 that would make it -2500.
    QCOMPARE(f.player.reportedVolume, playerVolume);
}

void TestMediaKeys::mutedIsSilence_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("the Mute button") << "button";
    QTest::newRow("Ctrl+M") << "menu";
    QTest::newRow("the mixer") << "mixer";
}

// Volume is what is heard: 0.0 while muted, the player's level once unmuted,
// told each time.
void TestMediaKeys::mutedIsSilence()
{
    QFETCH(QString, way);
    MediaKeysFixture f(QDBusConnection::connectToBus(address_, "player"));
    scrollTo(*f.form.Slider3, 2000);
    // 10^(-500/2000), the level that belongs to the slider at 2000.
    const double level = 0.5623;
    // The button and the menu toggle and do not look at "on"; only the mixer is told the wanted
    // state. The calls therefore have to start from unmuted and alternate, as the loop below does.
    auto setMute = [&](bool on) {
        if (way == "mixer")
            f.player.mixerSetsMute(on);
        else if (way == "menu")
            f.form.mnuMute->trigger();
        else
            f.form.CmdMute->click();
    };
    // Mute first, then unmute in the same fixture, so the second pass shows that the old level
    // comes back.
    for (const bool on : {true, false}) {
        QTest::qWait(100);
        changes_.clear();
        setMute(on);
        QVERIFY(QTest::qWaitFor([&] { return !changes_.isEmpty(); }, 5000));
        const QVariant told = changes_.constLast().changed.value("Volume");
        QVERIFY2(isVolumeNear(told, on ? 0.0 : level), qPrintable(told.toString()));
        QVERIFY(isVolumeNear(this->volume(), on ? 0.0 : level));
        QCOMPARE(f.form.CmdMute->isChecked(), on);
        // Muting leaves the player's level alone. The 0.0 told on the bus comes from the mute, not
        // from a level of silence.
        QCOMPARE(f.player.reportedVolume, kLevelBefore);
    }
}

// A level set while muted is the level heard: the player unmutes, as the
// Mute button would, and plays at it.
void TestMediaKeys::volumeSetWhileMutedUnmutes()
{
    MediaKeysFixture f(QDBusConnection::connectToBus(address_, "player"));
    scrollTo(*f.form.Slider3, 2000);
    f.form.CmdMute->click();
    // Drops the mute itself, so the comparison below holds only what setting the level causes.
    f.player.calls.clear();
    QCOMPARE(setVolume(0.5).errorName(), QString());
    QTRY_COMPARE(f.player.reportedVolume, -602);
    // The order is part of the check: first the unmute, then the new level, each called once.
    QCOMPARE(f.commands(), (QStringList{"setMute(false)", "setVolume(-602)"}));
    QVERIFY(!f.player.muted);
    QVERIFY(!f.form.CmdMute->isChecked());
    QCOMPARE(f.form.Slider3->value(), 1898);
    QVERIFY(isVolumeNear(this->volume(), 0.5));
}

void TestMediaKeys::metadataOfTheCurrentFile()
{
    MediaKeysFixture f(QDBusConnection::connectToBus(address_, "player"));
    // A name with a space and an ampersand shows the difference between the URL, which is encoded,
    // and the title, which is not.
    f.form.List1->addItem("/music/two words & more.wav");
    // playerctl prints object paths quoted.
    QCOMPARE(playerctl({"metadata", "mpris:trackid"}), QString("'/org/mpris/MediaPlayer2/TrackList/NoTrack'"));
    f.form.List1->setCurrentRow(3);
    f.form.CmdPlay_Click();
    // Kept for the last line, where another file must have another id.
    const QString track = playerctl({"metadata", "mpris:trackid"});
    QVERIFY2(track.startsWith("'/example/brindlecode/Tarnwick/Track/"), qPrintable(track));
    // The space must be encoded, while "&" may stand as it is in the path of a URI.
    QCOMPARE(playerctl({"metadata", "xesam:url"}), QString("file:///music/two%20words%20&%20more.wav"));
    // Without tags the title is the file's name, less its directory and its ending.
    QCOMPARE(playerctl({"metadata", "xesam:title"}), QString("two words & more"));
    QCOMPARE(playerctl({"metadata", "mpris:length"}), QString("200000000"));
    // 12.5 seconds is 12500000 microseconds, so the fraction of a second must survive the
    // conversion.
    f.player.reportedPosition = 12.5;
    // gdbus, since playerctl adds the time that passed while playing.
    QCOMPARE(call("org.freedesktop.DBus.Properties.Get", {"org.mpris.MediaPlayer2.Player", "Position"}),
             QString("(<int64 12500000>,)"));
    f.form.List1->setCurrentRow(0);
    f.form.CmdPlay_Click();
    QVERIFY(playerctl({"metadata", "mpris:trackid"}) != track);
}

void TestMediaKeys::urlHoldsTheNamesBytes_data()
{
    // Bytes and not a QString, because a file's name on Linux need not be valid text; the Latin-1
    // row is not valid UTF-8.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("url");
    // In UTF-8 the first letter takes two bytes, encoded as %C3%89. In the Latin-1 row the
    // accented letter is the single byte E9 and must come out as %E9, not as the two bytes of its
    // UTF-8 form.
    QTest::newRow("UTF-8") << QByteArray("/music/\xc3\x89t\xc3\xa9.wav") << "file:///music/%C3%89t%C3%A9.wav";
    QTest::newRow("Latin-1, not UTF-8") << QByteArray("/music/\xe9t\xe9.wav") << "file:///music/%E9t%E9.wav";
    QTest::newRow("what a URI would read otherwise")
        << QByteArray("/music/50% #1?.wav") << "file:///music/50%25%20%231%3F.wav";
}

// A desktop opens xesam:url: it must name the file, whatever its bytes.
void TestMediaKeys::urlHoldsTheNamesBytes()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, url);
    MediaKeysFixture f(QDBusConnection::connectToBus(address_, "player"));
    // The list holds text, so the name goes through a QString on its way to the player and the
    // URL. The raw byte E9 has to survive that trip for the URL to name the file.
    f.form.List1->addItem(fromLocaleBytes(name));
    f.form.List1->setCurrentRow(3);
    f.form.CmdPlay_Click();
    QCOMPARE(playerctl({"metadata", "xesam:url"}), url);
}

void TestMediaKeys::metadataFromTheTags_data()
{
    // Kept as five strings so that a row stays short; the test takes them apart. An empty string
    // or a track number of 0 means that the file has no such tag.
    QTest::addColumn<QStringList>("tags"); // title, artists joined by |, album, track number, cover URL
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("absent");
    // A tag that is missing must leave its key out altogether. An empty string in its place would
    // show in a desktop as an album or artist without a name.
    QTest::newRow("none: the title is the file's name")
        << QStringList{"", "", "", "0", ""} << QStringList{"'xesam:title': <'two words & more'>"}
        << QStringList{"xesam:artist", "xesam:album", "xesam:trackNumber", "mpris:artUrl"};
    QTest::newRow("all")
        << QStringList{"Été", "Ann|Bo", "An album", "7", "file:///run/user/1000/tarnwick/cover-1f.png"}
        << QStringList{"'xesam:title': <'Été'>", "'xesam:artist': <['Ann', 'Bo']>", "'xesam:album': <'An album'>",
                       "'xesam:trackNumber': <7>", "'mpris:artUrl': <'file:///run/user/1000/tarnwick/cover-1f.png'>"}
        << QStringList{};
    QTest::newRow("an artist alone")
        << QStringList{"", "Ann", "", "0", ""}
        << QStringList{"'xesam:title': <'two words & more'>", "'xesam:artist': <['Ann']>"}
        << QStringList{"xesam:album", "xesam:trackNumber"};
}

// The window shows the path all the same.
void TestMediaKeys::metadataFromTheTags()
{
    QFETCH(QStringList, tags);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, absent);
    MediaKeysFixture f(QDBusConnection::connectToBus(address_, "player"));
    // Skipping empty parts turns "" into an empty list of artists; a plain split would give one
    // artist with an empty name. "Ann|Bo" becomes two.
    f.player.reportedTags = {tags[0], tags[1].split('|', Qt::SkipEmptyParts), tags[2], tags[3].toInt(), tags[4]};
    f.form.List1->addItem("/music/two words & more.wav");
    f.form.List1->setCurrentRow(3);
    f.form.CmdPlay_Click();
    // The length is told only once the file is opened, as metadataToldOncePerAnswer() shows, so
    // the metadata is read after that point.
    QTRY_VERIFY(f.player.isOpened());
    // The whole map comes as one GVariant text. The rows compare parts of it, types included: the
    // artists are a list even when there is one, and the track number is a number without quotes.
    const QString metadata =
        call("org.freedesktop.DBus.Properties.Get", {"org.mpris.MediaPlayer2.Player", "Metadata"});
    for (const QString& entry : shown)
        QVERIFY2(metadata.contains(entry), qPrintable(metadata));
    for (const QString& entry : absent)
        QVERIFY2(!metadata.contains(entry), qPrintable(metadata));
    QCOMPARE(f.form.Text1->text(), QString("/music/two words & more.wav"));
}

void TestMediaKeys::changesAreTold_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("Play button") << "play" << "PlaybackStatus" << QVariant("Playing");
    QTest::newRow("Pause button") << "pause" << "PlaybackStatus" << QVariant("Paused");
    QTest::newRow("Resume button") << "resume" << "PlaybackStatus" << QVariant("Playing");
    QTest::newRow("Stop button") << "stop" << "PlaybackStatus" << QVariant("Stopped");
    QTest::newRow("end of the track, play mode None") << "end" << "PlaybackStatus" << QVariant("Stopped");
    QTest::newRow("a failure while playing") << "failure" << "PlaybackStatus" << QVariant("Stopped");
    // 10 dB down: 10^(-1000/2000).
    QTest::newRow("the volume slider") << "volume" << "Volume" << QVariant(0.3162);
}

void TestMediaKeys::changesAreTold()
{
    QFETCH(QString, action);
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    MediaKeysFixture f(QDBusConnection::connectToBus(address_, "player"));
    f.form.List1->setCurrentRow(1);
    // With play mode None the end of a track stops the player. The row "end" expects "Stopped",
    // which another track starting would spoil.
    f.form.OptNON->setChecked(true);
    // These two rows start from stopped: pressing Play is the change to be told in the one, and
    // the slider needs no track in the other.
    if (action != "play" && action != "volume")
        f.form.CmdPlay_Click();
    if (action == "resume")
        f.form.CmdPause_Click();
    // Changes from the set-up above are told too. They get time to arrive and are dropped, so what
    // comes later belongs to the action.
    QTest::qWait(100);
    changes_.clear();
    if (action == "play" || action == "stop")
        (action == "play" ? f.form.CmdPlay : f.form.CmdStop)->click();
    else if (action == "pause" || action == "resume")
        f.form.CmdPause->click();
    else if (action == "end")
        emit f.player.EndOfStream(0);
    else if (action == "failure")
        f.player.failWhilePlaying("the device went away");
    else
        scrollTo(*f.form.Slider3, 1500);
    QVERIFY(QTest::qWaitFor([&] { return !changes_.isEmpty(); }, 5000));
    // An action may be told in several signals. After the first, the rest get time to arrive, and
    // the last one is compared because it holds the final state.
    QTest::qWait(100);
    const PropertyChange last = changes_.constLast();
    QCOMPARE(last.interface, QString("org.mpris.MediaPlayer2.Player"));
    const QVariant told = last.changed.value(property);
    if (action == "volume")
        QVERIFY2(isVolumeNear(told, value.toDouble()), qPrintable(told.toString()));
    else
        QCOMPARE(told, value);
    // Starting a track also names it. The metadata may come in an earlier signal than the status,
    // so all the signals are searched and not just the last.
    if (action == "play") {
        const bool toldTrack = std::any_of(changes_.cbegin(), changes_.cend(), [](const PropertyChange& c) {
            return c.changed.contains("Metadata");
        });
        QVERIFY(toldTrack);
    }
}

void TestMediaKeys::metadataToldOncePerAnswer_data()
{
    QTest::addColumn<int>("row");
    // Playing row 1 once more is still a new play, and so it gets the same two answers and a new
    // id.
    QTest::newRow("the same file again") << 1;
    QTest::newRow("another file") << 2;
}

void TestMediaKeys::metadataToldOncePerAnswer()
{
    QFETCH(int, row);
    MediaKeysFixture f(QDBusConnection::connectToBus(address_, "player"));
    f.form.List1->setCurrentRow(1);
    f.form.CmdPlay_Click();
    // The first play must have been answered in full before the list is cleared, or its second
    // answer would be counted with the new play's.
    QTRY_VERIFY(f.player.isOpened());
    const QString before = playerctl({"metadata", "mpris:trackid"});
    changes_.clear();
    f.form.List1->setCurrentRow(row);
    f.form.CmdPlay_Click();
    QVERIFY(QTest::qWaitFor([&] { return !changes_.isEmpty(); }, 5000));
    // A round trip through the bus, which sends what the player sent before it.
    call("org.freedesktop.DBus.Peer.Ping");
    QTest::qWait(50);
    // Only signals that carry metadata count; changes of the status come in between. The map
    // inside the signal arrives still packed as a QDBusArgument, hence the cast.
    QList<QVariantMap> told;
    for (const PropertyChange& change : std::as_const(changes_))
        if (change.changed.contains("Metadata"))
            told.append(qdbus_cast<QVariantMap>(change.changed.value("Metadata")));
    // As the player answers: the file named, with no length yet, then the file opened.
    QCOMPARE(told.size(), 2);
    for (const QVariantMap& metadata : std::as_const(told))
        QCOMPARE(metadata.value("xesam:url").toString(), QString("file://" + kEntries[row]));
    // A missing length also reads as 0 here, so this accepts both a length of 0 and no length at
    // all.
    QCOMPARE(told[0].value("mpris:length").toLongLong(), 0);
    QCOMPARE(told[1].value("mpris:length").toLongLong(), 200'000'000);
    // The id is the new file's from the moment its URL is told.
    const QString firstId = qdbus_cast<QDBusObjectPath>(told[0].value("mpris:trackid")).path();
    QCOMPARE(qdbus_cast<QDBusObjectPath>(told[1].value("mpris:trackid")).path(), firstId);
    QCOMPARE(playerctl({"metadata", "mpris:trackid"}), "'" + firstId + "'");
    // The id stands for one playing of a file and not for the file: it differs from the earlier
    // one even in the row that plays the same file.
    QVERIFY(playerctl({"metadata", "mpris:trackid"}) != before);
}

// The player serves the properties interface itself, to refuse a value of the wrong type.
void TestMediaKeys::propertiesAsDBusDefines_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("answer"); // Get: the value; GetAll: a property it holds
    const QString root = "org.mpris.MediaPlayer2";
    const QString player = "org.mpris.MediaPlayer2.Player";
    const QString dbusError = "org.freedesktop.DBus.Error.";
    // Set needs a value even where the call must fail. This one is a Double, so the error can only
    // be about the property.
    const QVariant full = QVariant::fromValue(QDBusVariant(1.0));
    QTest::newRow("Get") << "Get" << QVariantList{root, "Identity"} << "" << "Tarnwick Audio Player";
    // An empty interface name means any interface. Volume belongs to the Player interface and is
    // found all the same; 1.0 is printed as "1".
    QTest::newRow("Get from any interface") << "Get" << QVariantList{"", "Volume"} << "" << "1";
    QTest::newRow("GetAll of one interface") << "GetAll" << QVariantList{player} << "" << "Volume";
    QTest::newRow("GetAll of every interface") << "GetAll" << QVariantList{""} << "" << "Identity";
    QTest::newRow("Get from an unknown interface")
        << "Get" << QVariantList{"org.example.None", "Volume"} << dbusError + "UnknownInterface" << "";
    QTest::newRow("GetAll of an unknown interface")
        << "GetAll" << QVariantList{"org.example.None"} << dbusError + "UnknownInterface" << "";
    QTest::newRow("Get an unknown property")
        << "Get" << QVariantList{player, "Loudness"} << dbusError + "UnknownProperty" << "";
    // Volume exists, but not in the interface that is named. Compared with the row "Get from any
    // interface", this shows that a name, once given, is respected.
    QTest::newRow("Get a property of another interface")
        << "Get" << QVariantList{root, "Volume"} << dbusError + "UnknownProperty" << "";
    QTest::newRow("Set an unknown property")
        << "Set" << QVariantList{player, "Loudness", full} << dbusError + "UnknownProperty" << "";
    // The property is known, so the error differs from the one for an unknown name.
    QTest::newRow("Set a read-only property")
        << "Set" << QVariantList{player, "Rate", full} << dbusError + "PropertyReadOnly" << "";
}

void TestMediaKeys::propertiesAsDBusDefines()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, error);
    QFETCH(QString, answer);
    MediaKeysFixture f(QDBusConnection::connectToBus(address_, "player"));
    const QDBusMessage reply = callProperties(method, arguments);
    QCOMPARE(reply.errorName(), error);
    // The rows that expect an error have no answer to look at.
    if (answer.isEmpty())
        return;
    QCOMPARE(reply.arguments().size(), 1);
    const QVariant value = reply.arguments().constFirst();
    // Get returns one value in a variant, and GetAll a map from names to values. For the map it is
    // enough that the named property is in it.
    if (method == "Get")
        QCOMPARE(qvariant_cast<QDBusVariant>(value).variant().toString(), answer);
    else
        QVERIFY(qdbus_cast<QVariantMap>(value).contains(answer));
}

void TestMediaKeys::introspectionNamesEachInterfaceOnce()
{
    MediaKeysFixture f(QDBusConnection::connectToBus(address_, "player"));
    // Asks for the raw XML, since gdbus would otherwise print the description in a form of its
    // own, in which the tags could not be counted.
    const QString xml =
        run("gdbus", {"introspect", "--session", "--xml", "--dest", kBusName, "--object-path", kObjectPath});
    // The closing quote is part of the text that is counted; without it "org.mpris.MediaPlayer2"
    // would also match "org.mpris.MediaPlayer2.Player" and be found twice.
    for (const QString interface : {"org.mpris.MediaPlayer2", "org.mpris.MediaPlayer2.Player",
                                    "org.freedesktop.DBus.Properties", "org.freedesktop.DBus.Introspectable"})
        QCOMPARE(xml.count(QString("<interface name=\"%1\">").arg(interface)), 1);
}

void TestMediaKeys::whoItIsAndRaise()
{
    MediaKeysFixture f(QDBusConnection::connectToBus(address_, "player"));
    const QString root = "org.mpris.MediaPlayer2";
    // Returns the answer as gdbus prints it, so a value stands as a variant in a tuple:
    // "(<true>,)".
    auto get = [&](const QString& name) { return call("org.freedesktop.DBus.Properties.Get", {root, name}); };
    QCOMPARE(get("Identity"), QString("(<'Tarnwick Audio Player'>,)"));
    QCOMPARE(get("DesktopEntry"), QString("(<'example.brindlecode.Tarnwick'>,)"));
    QCOMPARE(get("CanRaise"), QString("(<true>,)"));
    QCOMPARE(get("CanQuit"), QString("(<true>,)"));
    QCOMPARE(get("HasTrackList"), QString("(<false>,)"));
    QCOMPARE(get("SupportedUriSchemes"), QString("(<['file']>,)"));
    // The one list the desktop entry declares too (test_supported_types).
    QCOMPARE(get("SupportedMimeTypes"), "(<['" + declaredMimeTypes().join("', '") + "']>,)");
    f.form.showMinimized();
    // The window system carries the change out in its own time. Raise is sent only when the window
    // is really minimised, or it would have nothing to undo.
    QVERIFY(QTest::qWaitFor([&] { return f.form.isMinimized(); }, 5000));
    call(root + ".Raise");
    // Raise has to do both, bring the window back and make it the active one; a window restored
    // behind others would not count.
    QVERIFY(QTest::qWaitFor([&] { return !f.form.isMinimized() && f.form.isActiveWindow(); }, 5000));
}

void TestMediaKeys::goesOnWithoutABus()
{
    // No socket exists at this path, so the connection fails at once and the object stands for a
    // desktop without a bus.
    const QDBusConnection none = QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "none");
    QVERIFY(!none.isConnected());
    MediaKeysFixture f(none);
    QCOMPARE(f.service->serviceName(), QString());
    f.form.List1->setCurrentRow(0);
    // Called on the keys directly, because no client can reach the service. The commands must work
    // all the same, since they belong to the window and not to the bus.
    f.keys.play();
    QCOMPARE(f.commands(), (QStringList{"setFileName(/music/a.mp3)", "play"}));
    // Frees the name, which playerNoticesReachTheWindow() uses again for a connection of its own.
    QDBusConnection::disconnectFromBus("none");
}

// With the media keys on the window, as main() builds it, what the player
// tells still reaches the window's handlers unchanged.
void TestMediaKeys::playerNoticesReachTheWindow()
{
    // The bus plays no part in this test, so a failed connection is enough to build the same
    // objects.
    const QDBusConnection none = QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "none");
    MediaKeysFixture f(none);
    f.player.noSoundOutputReason = QStringLiteral("Failed to connect");
    f.form.List1->setCurrentRow(0);
    f.form.CmdPlay->click();
    // Waits, because the reason for the missing sound may be told after the click has returned.
    QTRY_COMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.platform.messages[0].text, QString("Failed to connect"));
    // Sent while the test runs on the window's own thread, so the handler has finished when emit
    // returns and the next line need not wait.
    emit f.player.PlaybackError(QStringLiteral("Playing failed"));
    QCOMPARE(f.platform.messages.size(), 2);
    QCOMPARE(f.platform.messages[1].text, QString("Playing failed"));
    QDBusConnection::disconnectFromBus("none");
}

// Builds a QApplication before the tests run, which the windows and the event loop in all of them
// need.
QTEST_MAIN(TestMediaKeys)
#include "test_media_keys.moc"
