// The player's levels and the dialogs' folders kept between runs, as main()
// wires them: the player starts at them, the window shows them, and what the
// player holds is written as it changes.
#include "platform/forms/forms_slider.h"
#include "platform/kept_settings.h"
#include "player/kept_levels.h"
#include "support/file_bytes.h"
#include "support/form1_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// Qt Test keeps table columns as QVariants, so KeptSettings must be known as a metatype to be one.
Q_DECLARE_METATYPE(KeptSettings)

namespace {
void scrollTo(FormsSlider& slider, int value)
{
    // The value is set before the signal, so that whatever handles Scroll finds the new position.
    slider.setValue(value);
    emit slider.Scroll();
}

// The folders keep their defaults, so comparing with the result also shows that no folder was
// written by accident.
KeptSettings levels(int volume, int balance, bool mute)
{
    KeptSettings settings;
    settings.volume = volume;
    settings.balance = balance;
    settings.mute = mute;
    return settings;
}

// A window over the recording player, started from a settings file as main() starts it.
struct KeptWindow {
    // The order of the members matters: the path is made from the folder, and the window, declared
    // last, is destroyed before the player, platform and registry it was given.
    QTemporaryDir dir;
    QString path = dir.filePath("tarnwick.conf");
    FakeMediaPlayer player;
    RecordingPlatform platform;
    TableRegistry registry;
    std::unique_ptr<KeptSettingsFile> kept;
    std::unique_ptr<Form1> form;

    // The steps depend on each other: the file must exist before it is read, the player must have
    // its levels before the window is built to show them, and following needs the finished window.
    explicit KeptWindow(const QByteArray& fileText)
    {
        writeBytes(path, fileText);
        kept = std::make_unique<KeptSettingsFile>(path);
        startAtKept(*kept, player, platform);
        form = std::make_unique<Form1>(player, platform, registry);
        keepFollowing(*kept, *form, player, platform);
    }
    // This reads the file anew, so it tells what is on disk and not what the settings object
    // remembers.
    KeptSettings inFile() const { return parseKeptSettings(readBytes(path)); }
};
} // namespace

class TestKeptLevels : public QObject {
    Q_OBJECT
private slots:
    void opensAtTheKeptLevels();
    void whatThePlayerHoldsIsWritten_data();
    void whatThePlayerHoldsIsWritten();
    void exitWritesAtOnce();
};

void TestKeptLevels::opensAtTheKeptLevels()
{
    KeptWindow w("volume=-1250\nbalance=-600\nmute=true\nadd-folder-folder=/music/old%20songs\n");
    // For each level the player is asked first and then set, volume before balance before mute.
    QCOMPARE(w.player.calls.mid(0, 6),
             (QStringList{"volume", "setVolume(-1250)", "balance", "setBalance(-600)", "mute", "setMute(true)"}));
    // The slider stands 2500 above the volume: -1250 + 2500 = 1250. Scrolling to 2000 therefore
    // gives -500 in the table below.
    QCOMPARE(w.form->Slider3->value(), 1250);
    QCOMPARE(w.form->Label2->text(), QString("50 %"));
    QCOMPARE(w.form->Slider2->value(), -600);
    QCOMPARE(w.form->Label4->text(), QString("Left"));
    QVERIFY(w.form->CmdMute->isChecked());
    QCOMPARE(w.platform.folders.addFolder, QString("/music/old songs"));
}

void TestKeptLevels::whatThePlayerHoldsIsWritten_data()
{
    QTest::addColumn<std::function<void(KeptWindow&)>>("change");
    QTest::addColumn<KeptSettings>("expected");
    // Each row starts from the file's volume -1250, balance 0, sound on.
    QTest::newRow("the volume slider")
        << std::function([](KeptWindow& w) { scrollTo(*w.form->Slider3, 2000); }) << levels(-500, 0, false);
    QTest::newRow("the balance slider")
        << std::function([](KeptWindow& w) { scrollTo(*w.form->Slider2, 3000); }) << levels(-1250, 3000, false);
    QTest::newRow("the Mute button")
        << std::function([](KeptWindow& w) { w.form->CmdMute->click(); }) << levels(-1250, 0, true);
    // -4000 would be -1500 on the slider, below its 0. The file must get the player's own value,
    // not the nearest one the slider can show.
    QTest::newRow("the mixer's volume, below the slider")
        << std::function([](KeptWindow& w) { w.player.mixerSetsVolume(-4000); }) << levels(-4000, 0, false);
    QTest::newRow("the mixer's mute")
        << std::function([](KeptWindow& w) { w.player.mixerSetsMute(true); }) << levels(-1250, 0, true);
    QTest::newRow("the media keys' volume")
        << std::function([](KeptWindow& w) { w.form->setPlayerVolume(-300); }) << levels(-300, 0, false);
}

void TestKeptLevels::whatThePlayerHoldsIsWritten()
{
    QFETCH(std::function<void(KeptWindow&)>, change);
    QFETCH(KeptSettings, expected);
    KeptWindow w("volume=-1250\n");
    change(w);
    // Writing may follow the change with a delay, so the file is read again until it matches. All
    // settings are compared, which shows that the untouched levels kept their values.
    QTRY_COMPARE_WITH_TIMEOUT(w.inFile(), expected, 10000);
}

// Exit ends the process at once: what changed is written before, unsettled.
void TestKeptLevels::exitWritesAtOnce()
{
    KeptWindow w("volume=-1250\n");
    scrollTo(*w.form->Slider2, -5000);
    // This folder is changed without any signal, so the exit has to collect it from the platform.
    w.platform.folders.loadPlaylist = QStringLiteral("/lists");
    emit w.form->aboutToExit();
    KeptSettings expected = levels(-1250, -5000, false);
    expected.folders.loadPlaylist = QStringLiteral("/lists");
    // There is no waiting here: the file must be complete by the time the signal's handlers have
    // returned.
    QCOMPARE(w.inFile(), expected);
}

QTEST_MAIN(TestKeptLevels)
#include "test_kept_levels.moc"
