// Volume, balance and mute on the player seam; the volume control program.
#include "platform/forms/forms_slider.h"
#include "platform/qt_platform_services.h"
#include "support/fake_path.h"
#include "support/form1_fixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The value goes in before Scroll is emitted, so whatever handles the signal reads the new
// position.
void scrollTo(FormsSlider& slider, int value)
{
    slider.setValue(value);
    emit slider.Scroll();
}

QColor textColourOf(const QLabel& label)
{
    return label.palette().color(QPalette::WindowText);
}

// For its lifetime, an environment variable set to a value; empty unsets it.
class EnvironmentValue {
public:
    // The old state is saved in the initialisers, before the body changes the variable. qgetenv
    // returns an empty array both for an unset variable and for an empty one, so wasSet_ keeps the
    // two apart.
    EnvironmentValue(const char* name, const QByteArray& value)
        : name_(name), saved_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name))
    {
        set(value, !value.isEmpty());
    }
    // A variable that was unset is unset again, not left behind as an empty one.
    ~EnvironmentValue() { set(saved_, wasSet_); }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    void set(const QByteArray& value, bool present)
    {
        if (present)
            qputenv(name_, value);
        else
            qunsetenv(name_);
    }
    // The pointer is kept, not the text, so the name must outlive the object; the tests here pass
    // string literals.
    const char* name_;
    QByteArray saved_;
    bool wasSet_;
};

// A shell script that appends the path it was started by to marker.
void writeMarkingProgram(const QString& path, const QString& marker)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(path));
    // $0 is the path the script was started by, which tells the callers' programs apart. Appending
    // keeps a line for every program that ran. The marker path stands in single quotes and so must
    // not contain one.
    file.write("#!/bin/sh\necho \"$0\" >> '" + QFile::encodeName(marker) + "'\n");
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Gives the program ten seconds and returns an empty array if nothing came. The size is checked as
// well as the file's existence, because the shell creates the file before echo writes to it.
QByteArray waitForContent(const QString& path)
{
    QFile file(path);
    if (!QTest::qWaitFor([&] { return file.exists() && file.size() > 0; }, 10000))
        return {};
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString WindowsVolume = QStringLiteral("c:\\windows\\Sndvol32.exe");
const QString WinntVolume = QStringLiteral("c:\\winnt\\system32\\Sndvol32.exe");
}

// Nearly every test builds a fresh Form1Fixture and checks the calls its fake player recorded and
// the messages its fake platform was given; the last one runs real programs instead.
class TestAudioControls : public QObject {
    Q_OBJECT
private slots:
    void volume_data();
    void volume();
    void volumeFailureKeepsColourAndCaptionIsReported();
    void mixerVolumeMovesTheSlider_data();
    void mixerVolumeMovesTheSlider();
    void balance_data();
    void balance();
    void balanceFailureSaysErrAndKeepsCaption();
    void muteTwiceRestoresAndTouchesNothingElse_data();
    void muteTwiceRestoresAndTouchesNothingElse();
    void mixerMuteIsShown_data();
    void mixerMuteIsShown();
    void muteFailureLeavesTheButton();
    void volumeProgram_data();
    void volumeProgram();
    void windowsPathsAreNeverLookedUpOnThePath();
};

// The arithmetic case by case is in test_player_rules; these rows show the wiring.
void TestAudioControls::volume_data()
{
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("playerVolume");
    QTest::addColumn<QString>("caption");
    // Red is v / 10, the player's volume is v - 2500 and the caption is v as a share of 2500: 1250
    // gives 125, -1250 and 50 %.
    QTest::newRow("full") << 2500 << 250 << 0 << "100 %";
    QTest::newRow("half") << 1250 << 125 << -1250 << "50 %";
    QTest::newRow("silent end") << 0 << 0 << -2500 << "0 %";
}

void TestAudioControls::volume()
{
    QFETCH(int, v);
    QFETCH(int, red);
    QFETCH(int, playerVolume);
    QFETCH(QString, caption);
    Form1Fixture f;
    f.player.calls.clear();
    // From the other end, so every row really changes the slider.
    scrollTo(*f.form->Slider3, v == 0 ? 2500 : 0);
    // Drops the calls of the preparing move, so the comparison below sees exactly the one
    // setVolume of the move under test.
    f.player.calls.clear();
    scrollTo(*f.form->Slider3, v);
    QCOMPARE(textColourOf(*f.form->Label2), QColor(red, 0, 0));
    QCOMPARE(f.player.calls, QStringList{QString("setVolume(%1)").arg(playerVolume)});
    QCOMPARE(f.form->Label2->text(), caption);
    QVERIFY(f.platform.messages.isEmpty());
}

void TestAudioControls::volumeFailureKeepsColourAndCaptionIsReported()
{
    Form1Fixture f;
    f.player.failing.insert("setVolume");
    scrollTo(*f.form->Slider3, 1250);
    // The colour follows the slider (1250 / 10) even though the player refused; the caption does
    // not.
    QCOMPARE(textColourOf(*f.form->Label2), QColor(125, 0, 0));
    QCOMPARE(f.form->Label2->text(), QString("100 %")); // as the window opened
    QCOMPARE(f.platform.messages.size(), 1);
    QVERIFY(f.platform.messages[0].text.contains("setVolume failed"));
    QVERIFY(f.form->isVisible());
}

void TestAudioControls::mixerVolumeMovesTheSlider_data()
{
    QTest::addColumn<int>("playerVolume");
    QTest::addColumn<int>("v");
    QTest::addColumn<QString>("caption");
    // The slider's value is the player's volume plus 2500, held to 0 and 2500: -1250 gives 1250,
    // while -6000 would be -3500 and shows as 0, and 300 would be 2800 and shows as 2500.
    QTest::newRow("full") << 0 << 2500 << "100 %";
    QTest::newRow("half") << -1250 << 1250 << "50 %";
    QTest::newRow("the slider's silent end") << -2500 << 0 << "0 %";
    QTest::newRow("below the slider's range") << -6000 << 0 << "0 %";
    QTest::newRow("silent") << -10000 << 0 << "0 %";
    QTest::newRow("above full") << 300 << 2500 << "100 %";
}

// The slider and its label show the mixer's level as they would after the
// user's move; the player keeps the mixer's level, even where the slider ends.
void TestAudioControls::mixerVolumeMovesTheSlider()
{
    QFETCH(int, playerVolume);
    QFETCH(int, v);
    QFETCH(QString, caption);
    Form1Fixture f;
    // 700 is no row's expected value, so the slider has to move in each of them.
    scrollTo(*f.form->Slider3, 700);
    f.player.calls.clear();
    f.player.mixerSetsVolume(playerVolume);
    QCOMPARE(f.form->Slider3->value(), v);
    QCOMPARE(textColourOf(*f.form->Label2), QColor(v / 10, 0, 0));
    QCOMPARE(f.form->Label2->text(), caption);
    // Moving the slider from the mixer must not send a volume back: at -6000 the slider stands at
    // 0, and an echo of that would raise the player to -2500.
    QCOMPARE(f.player.calls, QStringList());
    QCOMPARE(f.player.reportedVolume, playerVolume);
    QVERIFY(f.platform.messages.isEmpty());
}

// Each caption's bounds are in test_player_rules; these rows show the wiring,
// the label keeping its caption at the bounds included.
void TestAudioControls::balance_data()
{
    QTest::addColumn<int>("before"); // where the slider was moved first
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("caption");
    QTest::newRow("far left") << 0 << -5000 << "Left";
    QTest::newRow("centre") << 600 << 0 << "Center";
    QTest::newRow("far right") << 0 << 5000 << "Right";
    QTest::newRow("600 to 500 keeps Right") << 600 << 500 << "Right";
    // With before at 0 there is no first move, so Center is the caption the window opened with.
    QTest::newRow("0 to -500 keeps Center") << 0 << -500 << "Center";
}

void TestAudioControls::balance()
{
    QFETCH(int, before);
    QFETCH(int, b);
    QFETCH(QString, caption);
    Form1Fixture f;
    // 0 stands for no first move, which leaves the slider where the window put it.
    if (before != 0)
        scrollTo(*f.form->Slider2, before);
    // Forgets the calls of opening the window and of the first move, so one setBalance is left to
    // compare.
    f.player.calls.clear();
    scrollTo(*f.form->Slider2, b);
    QCOMPARE(f.form->Label4->text(), caption);
    QCOMPARE(f.player.calls, QStringList{QString("setBalance(%1)").arg(b)});
    QVERIFY(f.platform.messages.isEmpty());
}

void TestAudioControls::balanceFailureSaysErrAndKeepsCaption()
{
    Form1Fixture f;
    f.player.failing.insert("setBalance");
    scrollTo(*f.form->Slider2, -3000);
    // The caption still follows the slider to Left when the player refuses the balance; the user
    // gets a bare message with style 0 and no title.
    QCOMPARE(f.form->Label4->text(), QString("Left"));
    QCOMPARE(f.platform.messages.size(), 1);
    QCOMPARE(f.platform.messages[0].text, QString("Err"));
    QCOMPARE(f.platform.messages[0].style, 0);
    QCOMPARE(f.platform.messages[0].title, QString());
}

void TestAudioControls::muteTwiceRestoresAndTouchesNothingElse_data()
{
    QTest::addColumn<bool>("byMenu");
    QTest::addColumn<bool>("mutedBefore");
    QTest::newRow("button, sound on") << false << false;
    QTest::newRow("button, muted") << false << true;
    QTest::newRow("Ctrl+M, sound on") << true << false;
}

void TestAudioControls::muteTwiceRestoresAndTouchesNothingElse()
{
    QFETCH(bool, byMenu);
    QFETCH(bool, mutedBefore);
    Form1Fixture f;
    // Set on the fake player directly, without a press, so the form can only learn of it by asking
    // the player.
    f.player.muted = mutedBefore;
    f.player.calls.clear();
    auto press = [&] {
        if (byMenu)
            QTest::keyClick(f.form->List1, Qt::Key_M, Qt::ControlModifier);
        else
            f.form->CmdMute->click();
    };
    press();
    QCOMPARE(f.player.muted, !mutedBefore);
    press();
    QCOMPARE(f.player.muted, mutedBefore);
    const QString set = QString("setMute(%1)");
    // Each press first asks the player for its state and then sets the opposite. With the sound on
    // before, that is mute, setMute(true), mute, setMute(false); a form that trusted its own
    // memory would leave out the questions.
    QCOMPARE(f.player.calls, (QStringList{"mute", set.arg(mutedBefore ? "false" : "true"), "mute",
                                          set.arg(mutedBefore ? "true" : "false")}));
    // The caption stays the same whether muted or not.
    QCOMPARE(f.form->CmdMute->text(), QString("&Mute"));
}

void TestAudioControls::mixerMuteIsShown_data()
{
    QTest::addColumn<bool>("mutedBefore"); // by the Mute button
    QTest::addColumn<bool>("mixerMutes");
    QTest::newRow("the mixer mutes") << false << true;
    QTest::newRow("the mixer unmutes") << true << false;
}

// The button shows the player's state, and its next press turns it over.
void TestAudioControls::mixerMuteIsShown()
{
    QFETCH(bool, mutedBefore);
    QFETCH(bool, mixerMutes);
    Form1Fixture f;
    // Muting by the button first puts button and player in the same state, so the mixer's change
    // is a real one in both rows.
    if (mutedBefore)
        f.form->CmdMute->click();
    f.player.mixerSetsMute(mixerMutes);
    QCOMPARE(f.form->CmdMute->isChecked(), mixerMutes);
    f.player.calls.clear();
    f.form->CmdMute->click();
    // After the mixer mutes, the press must send setMute(false): it turns over the player's
    // present state, not the one the button last set.
    QCOMPARE(f.player.calls, (QStringList{"mute", QString("setMute(%1)").arg(mixerMutes ? "false" : "true")}));
    QCOMPARE(f.form->CmdMute->isChecked(), !mixerMutes);
}

// A press the player refuses is told, and the button goes on showing what plays.
void TestAudioControls::muteFailureLeavesTheButton()
{
    Form1Fixture f;
    f.player.failing.insert("setMute");
    f.form->CmdMute->click();
    // A click toggles a checkable button by itself, so it has to be set back when the player
    // refuses.
    QVERIFY(!f.form->CmdMute->isChecked());
    QVERIFY(!f.player.muted);
    QCOMPARE(f.platform.messages.size(), 1);
    QVERIFY(f.platform.messages[0].text.contains("setMute failed"));
}

void TestAudioControls::volumeProgram_data()
{
    QTest::addColumn<QString>("desktop");        // XDG_CURRENT_DESKTOP
    QTest::addColumn<QStringList>("onPath");     // desktop mixers and settings installed
    QTest::addColumn<QStringList>("startable");  // "PATH/x" stands for x on the PATH
    // Every program tried, in order, failed starts included; arguments follow the program after a
    // space.
    QTest::addColumn<QStringList>("attempts");
    QTest::addColumn<bool>("toldUser");
    const QStringList none;
    // The mixer is installed but not tried, since the search ends at the first program that
    // starts.
    QTest::newRow("first Windows path starts")
        << "" << QStringList{"pavucontrol"} << QStringList{WindowsVolume} << QStringList{WindowsVolume}
        << false;
    QTest::newRow("second Windows path starts")
        << "" << none << QStringList{WinntVolume} << QStringList{WindowsVolume, WinntVolume} << false;
    QTest::newRow("desktop mixer after both Windows paths")
        << "" << QStringList{"pavucontrol-qt"} << QStringList{"PATH/pavucontrol-qt"}
        << QStringList{WindowsVolume, WinntVolume, "PATH/pavucontrol-qt"} << false;
    // Being installed earns a program an attempt, being startable ends the search: pavucontrol is
    // on the PATH but refuses, so it is listed and the next one follows.
    QTest::newRow("next mixer when the first will not start")
        << "" << QStringList{"pavucontrol", "pavucontrol-qt"} << QStringList{"PATH/pavucontrol-qt"}
        << QStringList{WindowsVolume, WinntVolume, "PATH/pavucontrol", "PATH/pavucontrol-qt"}
        << false;
    QTest::newRow("nothing installed")
        << "" << none << none << QStringList{WindowsVolume, WinntVolume} << true;
    QTest::newRow("mixer installed but fails")
        << "" << QStringList{"pavucontrol"} << none
        << QStringList{WindowsVolume, WinntVolume, "PATH/pavucontrol"} << true;
    // XDG_CURRENT_DESKTOP is a list separated by colons; GNOME counts although it is not the first
    // entry.
    QTest::newRow("GNOME's sound settings before the mixers")
        << "ubuntu:GNOME" << QStringList{"pavucontrol", "gnome-control-center"}
        << QStringList{"PATH/gnome-control-center sound", "PATH/pavucontrol"}
        << QStringList{WindowsVolume, WinntVolume, "PATH/gnome-control-center sound"} << false;
    // systemsettings is installed too, but it belongs to another desktop and must not appear among
    // the attempts.
    QTest::newRow("GNOME without its settings goes on to the mixers")
        << "GNOME" << QStringList{"pavucontrol", "systemsettings"} << QStringList{"PATH/pavucontrol"}
        << QStringList{WindowsVolume, WinntVolume, "PATH/pavucontrol"} << false;
    // The installed programs are listed in another order than they are tried in, so the order of
    // attempts cannot come from this list.
    QTest::newRow("KDE: System Settings, then kcmshell6, kcmshell5, the mixers")
        << "KDE" << QStringList{"kcmshell5", "pavucontrol", "systemsettings", "kcmshell6"}
        << QStringList{"PATH/pavucontrol"}
        << QStringList{WindowsVolume, WinntVolume, "PATH/systemsettings kcm_pulseaudio",
                       "PATH/kcmshell6 kcm_pulseaudio", "PATH/kcmshell5 kcm_pulseaudio",
                       "PATH/pavucontrol"}
        << false;
    // The desktop's name is matched in lower case as well, and GNOME's settings are passed over
    // here.
    QTest::newRow("KDE with kcmshell5 alone")
        << "kde" << QStringList{"kcmshell5", "gnome-control-center"}
        << QStringList{"PATH/kcmshell5 kcm_pulseaudio"}
        << QStringList{WindowsVolume, WinntVolume, "PATH/kcmshell5 kcm_pulseaudio"} << false;
    QTest::newRow("another desktop tries no desktop's settings")
        << "XFCE" << QStringList{"gnome-control-center", "systemsettings"} << none
        << QStringList{WindowsVolume, WinntVolume} << true;
}

void TestAudioControls::volumeProgram()
{
    QFETCH(QString, desktop);
    QFETCH(QStringList, onPath);
    QFETCH(QStringList, startable);
    QFETCH(QStringList, attempts);
    QFETCH(bool, toldUser);
    FakePath path(onPath);
    // Replaces the desktop the tests themselves run under, which would otherwise decide which
    // settings are tried; rows with an empty desktop unset the variable.
    const EnvironmentValue runningDesktop("XDG_CURRENT_DESKTOP", desktop.toUtf8());
    // Cuts the five characters of "PATH/" and asks the fake PATH for the rest, arguments included.
    // The list is taken by value, so the row's own data stays as it was.
    auto resolved = [&](QStringList programs) {
        for (QString& program : programs)
            if (program.startsWith("PATH/"))
                program = path.path(program.mid(5));
        return programs;
    };
    Form1Fixture f;
    const QStringList candidates = resolved(startable);
    f.platform.startablePrograms = QSet<QString>(candidates.cbegin(), candidates.cend());
    f.form->Cmdvol->click();
    // The whole list is compared, so a program tried once too often or after a success fails the
    // row as well.
    QCOMPARE(f.platform.startedPrograms, resolved(attempts));
    QCOMPARE(f.platform.messages.size(), toldUser ? 1 : 0);
    if (toldUser) {
        QVERIFY(f.platform.messages[0].text.contains("volume control"));
        // In the user's words: none of the Windows programs looked for is named.
        QVERIFY(!f.platform.messages[0].text.contains(".exe", Qt::CaseInsensitive));
        QCOMPARE(f.platform.messages[0].title, QString("Error"));
    }
}

// Programs named like the Windows paths, on the PATH and in the working folder,
// would run first if QProcess were left to look them up; the mixer runs instead.
void TestAudioControls::windowsPathsAreNeverLookedUpOnThePath()
{
    QTemporaryDir folder;
    const QString marker = folder.filePath("started");
    // On Linux a backslash is an ordinary character in a file name, so each Windows path becomes
    // one file directly in the folder.
    for (const QString& name : {WindowsVolume, WinntVolume, QStringLiteral("pavucontrol")})
        writeMarkingProgram(folder.filePath(name), marker);
    // The folder stands first, so its pavucontrol is found ahead of one installed on the machine.
    const EnvironmentValue path("PATH", QFile::encodeName(folder.path()) + ":/usr/bin:/bin");
    // An empty value unsets the variable, so no desktop's settings program is tried before the
    // mixer.
    const EnvironmentValue noDesktop("XDG_CURRENT_DESKTOP", {});
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder.path());
    FakeMediaPlayer player;
    // The real services are used here because the fake ones would only record a start, while this
    // test depends on how a process is looked up.
    QtPlatformServices platform;
    TableRegistry registry;
    Form1 form(player, platform, registry);
    form.Cmdvol->click();
    const QByteArray started = waitForContent(marker);
    // Goes back before the check, because a failing QCOMPARE returns at once and would leave the
    // later code in a folder that is about to be deleted.
    QDir::setCurrent(before);
    // The marker must hold this one line; a Windows-named script that ran would have written its
    // own path there.
    QCOMPARE(started, QFile::encodeName(folder.filePath("pavucontrol")) + '\n');
}

QTEST_MAIN(TestAudioControls)
#include "test_audio_controls.moc"
