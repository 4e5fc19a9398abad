// Files that come from outside the window: the command line read, URIs turned
// into names, names gathered as the window's own commands add them, and the
// window appending, playing and telling them.
#include "platform/files/file_uri.h"
#include "platform/files/locale_bytes.h"
#include "platform/startup_notification_x11.h"
#include "outside/command_line.h"
#include "outside/startup_notice.h"
#include "playlist/incoming_names.h"
#include "playlist/playlist_entries.h"
#include "support/folder_tree.h"
#include "support/form1_fixture.h"
#include "support/modal_driver.h"
#include "support/real_dialogs_window.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
using Action = CommandLine::Action;

// The argument vector holds pointers into the caller's byte arrays and owns nothing, so
// `arguments` must live until the reading is done; the returned CommandLine is what the tests look
// at. `folder` stands in for the current folder, so the results do not depend on where the test is
// started.
CommandLine readArguments(const QList<QByteArray>& arguments, const QString& folder)
{
    std::vector<const char*> argv{"tarnwick"};
    for (const QByteArray& argument : arguments)
        argv.push_back(argument.constData());
    // The vector ends with the last argument, without the null pointer that closes main's argv, so
    // the count is what bounds the reading.
    return readCommandLine(int(argv.size()), argv.data(), folder);
}

QStringList entriesOf(const Form1& form)
{
    return playlist::entriesOf(*form.List1);
}

// Text as a list of URIs, or as plain text when `asUriList` is false.
std::unique_ptr<QMimeData> dragged(const QByteArray& text, bool asUriList = true)
{
    // The caller owns the data and must keep it while an event is using it, because a drag event
    // holds a bare pointer to it.
    auto data = std::make_unique<QMimeData>();
    if (asUriList)
        data->setData(QStringLiteral("text/uri-list"), text);
    else
        data->setText(QString::fromUtf8(text));
    return data;
}

// What the list's viewport answers to a drag offering `actions`.
Qt::DropAction answerToDrag(QWidget& target, const QMimeData& data, Qt::DropActions actions)
{
    QDragEnterEvent enter(QPoint(5, 5), actions, &data, Qt::LeftButton, Qt::NoModifier);
    // Starting from IgnoreAction means that an action found afterwards was chosen by the receiver
    // and is not the event's own default.
    enter.setDropAction(Qt::IgnoreAction);
    // sendEvent delivers before it returns, so the event can live on the stack and its answer can
    // be read on the next line.
    QCoreApplication::sendEvent(&target, &enter);
    // A refusal and an acceptance that chose no action both come back as IgnoreAction, so callers
    // have one value to compare.
    return enter.isAccepted() ? enter.dropAction() : Qt::IgnoreAction;
}
}

// Qt Test runs the private slots in the order declared, and a slot ending in _data fills the table
// for the test of the same name, which then runs once for each row.
class TestIncomingFiles : public QObject {
    Q_OBJECT
private slots:
    void readsTheCommandLine_data();
    void readsTheCommandLine();
    void tellsAWrongOptionAsGnuProgramsDo();
    void findsAWrongOptionBesideQtsOwn_data();
    void findsAWrongOptionBesideQtsOwn();
    void startupNoticeGoesAsPlatformData();
    void startupTimeIsReadFromTheId_data();
    void startupTimeIsReadFromTheId();
    void turnsUrisIntoNames_data();
    void turnsUrisIntoNames();
    void namesGoThereAndBackAsUris_data();
    void namesGoThereAndBackAsUris();
    void gathersAsTheWindowsCommandsAdd();
    void gatheringStopsAtTheLimit();
    void longNamesAreShortenedInTheBoxOnly_data();
    void longNamesAreShortenedInTheBoxOnly();
    void aNameOfAMegabyteIsToldInARealBoxOfItsOwnSize();
    void windowAppendsPlaysTheFirstAndTellsTheRestOnce();
    void aFullListTakesWhatFitsAndSaysSo();
    void dropAddsWithoutPlayingAndRefusesWhatIsNotLocal();
    void dropIsNeverAMove_data();
    void dropIsNeverAMove();
    void filesWaitWhileAModalWindowIsOpen();

private:
    // One folder serves the whole run and goes with the test object. Each test that writes into it
    // takes a subfolder of its own, so that one test's files cannot turn up in another's list.
    QTemporaryDir scratch_;
};

void TestIncomingFiles::readsTheCommandLine_data()
{
    // Arguments and names are byte arrays, since a file name on the command line need not be valid
    // UTF-8 and a QString column could hide a changed byte.
    QTest::addColumn<QList<QByteArray>>("arguments");
    // The enum travels as an int, which Qt Test can store and print without registering a type.
    QTest::addColumn<int>("action");
    QTest::addColumn<QList<QByteArray>>("names"); // as the system's bytes
    using Bytes = QList<QByteArray>;
    const int run = int(Action::Run);
    QTest::newRow("none") << Bytes{} << run << Bytes{};
    QTest::newRow("relative names from the current folder, in order")
        << Bytes{"b.wav", "sub/a.mp3"} << run << Bytes{"/music/b.wav", "/music/sub/a.mp3"};
    QTest::newRow("absolute names as they are")
        << Bytes{"/x/a.mp3", "/"} << run << Bytes{"/x/a.mp3", "/"};
    // Tidying works on the text alone: `./a//./b.mp3` loses its dots and empty part and becomes
    // `/music/a/b.mp3`, and `folder/` loses its last slash. `..` has to stay, because behind a
    // symbolic link the parent folder is not the one the text suggests.
    QTest::newRow("dots and doubled separators go, .. stays")
        << Bytes{"./a//./b.mp3", "../c.au", "folder/"} << run
        << Bytes{"/music/a/b.mp3", "/music/../c.au", "/music/folder"};
    QTest::newRow("a name that is not UTF-8, byte for byte")
        << Bytes{"\xe9t\xe9.wav", "/x/\xff\xfe.mp3"} << run << Bytes{"/music/\xe9t\xe9.wav", "/x/\xff\xfe.mp3"};
    // The `--` itself is not among the names, and what follows it gets the folder in front like
    // any relative name.
    QTest::newRow("-- ends the options") << Bytes{"--", "--help", "-x.mp3"} << run
                                         << Bytes{"/music/--help", "/music/-x.mp3"};
    QTest::newRow("a lone dash is a name") << Bytes{"-"} << run << Bytes{"/music/-"};
    // Help wins over a name that came before it, and the names are then expected to be empty.
    QTest::newRow("--help") << Bytes{"a.mp3", "--help"} << int(Action::Help) << Bytes{};
    QTest::newRow("--help shortened") << Bytes{"--he"} << int(Action::Help) << Bytes{};
    QTest::newRow("--version") << Bytes{"--version", "a.mp3"} << int(Action::Version) << Bytes{};
    QTest::newRow("--v is --version, the only one it starts")
        << Bytes{"--v"} << int(Action::Version) << Bytes{};
    // `--verbose` and `--version` part after `--ver`, so this is not a shortened form of a known
    // option.
    QTest::newRow("an unknown long option") << Bytes{"a.mp3", "--verbose"} << int(Action::WrongOption) << Bytes{};
    // A shortened option must be the beginning of a known one; the reverse, a known option with
    // letters added, does not count.
    QTest::newRow("--help with more after it") << Bytes{"--helpme"} << int(Action::WrongOption) << Bytes{};
    QTest::newRow("a short option") << Bytes{"-h"} << int(Action::WrongOption) << Bytes{};
}

void TestIncomingFiles::readsTheCommandLine()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(int, action);
    QFETCH(QList<QByteArray>, names);
    const CommandLine line = readArguments(arguments, QStringLiteral("/music"));
    QCOMPARE(int(line.action), action);
    QList<QByteArray> read;
    // Names are turned back into bytes before comparing, so a name that lost a byte on its way
    // through QString fails here.
    for (const QString& name : line.names)
        read.append(toLocaleBytes(name));
    QCOMPARE(read, names);
}

void TestIncomingFiles::tellsAWrongOptionAsGnuProgramsDo()
{
    // A long option is quoted whole, while a short one is told by its first letter alone: `-xy`
    // gives 'x', since short options may be run together behind one dash.
    QCOMPARE(wrongOptionText(QStringLiteral("--verbose")),
             QStringLiteral("tarnwick: unrecognized option '--verbose'\n"
                            "Try 'tarnwick --help' for more information.\n"));
    QCOMPARE(wrongOptionText(QStringLiteral("-xy")),
             QStringLiteral("tarnwick: invalid option -- 'x'\nTry 'tarnwick --help' for more information.\n"));
}

void TestIncomingFiles::findsAWrongOptionBesideQtsOwn_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QString>("wrong"); // empty for none
    using Bytes = QList<QByteArray>;
    QTest::newRow("names only") << Bytes{"a.mp3", "-"} << QString();
    QTest::newRow("ours") << Bytes{"--he", "a.mp3"} << QString();
    // An option that takes a value uses up the argument after it, so `offscreen`, `fusion` and
    // `:9` are not examined as arguments of their own.
    QTest::newRow("Qt's with their values, one dash or two")
        << Bytes{"-platform", "offscreen", "--style", "fusion", "-display", ":9", "a.mp3"} << QString();
    QTest::newRow("Qt's alone and with a joined value")
        << Bytes{"-reverse", "-style=fusion", "--qmljsdebugger=port:1", "-sync"} << QString();
    // `-qwindowtitle` takes the next argument whatever it looks like; were `-x` examined by
    // itself, it would be reported as wrong.
    QTest::newRow("a value that looks like an option is Qt's")
        << Bytes{"-qwindowtitle", "-x"} << QString();
    QTest::newRow("a long one") << Bytes{"--bogus"} << QStringLiteral("--bogus");
    // The search goes from left to right and reports the first wrong option, so `-x` is told and
    // `--bogus` after it is not.
    QTest::newRow("a short one behind Qt's")
        << Bytes{"-platform", "xcb", "a.mp3", "-x", "--bogus"} << QStringLiteral("-x");
    // Qt's names must match whole, or up to a joined `=value`; a longer word that merely begins
    // with one is wrong.
    QTest::newRow("Qt's name with more after it") << Bytes{"-platformx"} << QStringLiteral("-platformx");
    QTest::newRow("none after --") << Bytes{"--", "--bogus"} << QString();
}

void TestIncomingFiles::findsAWrongOptionBesideQtsOwn()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QString, wrong);
    std::vector<const char*> argv{"tarnwick"};
    for (const QByteArray& argument : arguments)
        argv.push_back(argument.constData());
    // No wrong option comes back as an empty optional, which value_or turns into the empty string
    // the table uses for none. Qt's own options are still in the arguments at this point, so they
    // have to be recognised and passed over.
    QCOMPARE(wrongOptionBeforeQt(int(argv.size()), argv.data()).value_or(QString()), wrong);
}

// Under the keys org.freedesktop.Application names, as strings; what is not a string is none.
void TestIncomingFiles::startupNoticeGoesAsPlatformData()
{
    const QVariantMap data = platformDataOf({"menu-1_TIME42", "token"});
    QCOMPARE(data, (QVariantMap{{"desktop-startup-id", QString("menu-1_TIME42")}, {"activation-token", QString("token")}}));
    // Reading back what was just written shows that both directions agree on the keys and the
    // value types.
    const StartupNotice back = startupNoticeIn(data);
    QCOMPARE(back.startupId, QByteArray("menu-1_TIME42"));
    QCOMPARE(back.activationToken, QByteArray("token"));
    // An empty notice gives an empty map, not one with keys and empty values.
    QCOMPARE(platformDataOf({}), QVariantMap());
    // QVariant would convert both a byte array and the number 7 to text if asked, so the reader
    // has to look at the type first to find none here.
    const StartupNotice odd = startupNoticeIn({{"desktop-startup-id", QByteArray("bytes")}, {"activation-token", 7}});
    QVERIFY(odd.startupId.isEmpty() && odd.activationToken.isEmpty());
}

void TestIncomingFiles::startupTimeIsReadFromTheId_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<quint32>("time");
    QTest::newRow("at the end") << QByteArray("launcher-12-host-cmd-0_TIME987654") << quint32(987654);
    // The last `_TIME` counts, so an earlier one inside the launcher's part of the id does no
    // harm.
    QTest::newRow("the last of two") << QByteArray("a_TIME1_TIME2") << quint32(2);
    // Zero is the answer for an id without a usable time; the reader has no separate way to report
    // failure.
    QTest::newRow("none") << QByteArray("launcher-12") << quint32(0);
    QTest::newRow("not a number") << QByteArray("a_TIMEsoon") << quint32(0);
    // 4294967296 is one more than a quint32 can hold, and is answered like a missing time.
    QTest::newRow("past 32 bits") << QByteArray("a_TIME4294967296") << quint32(0);
}

void TestIncomingFiles::startupTimeIsReadFromTheId()
{
    QFETCH(QByteArray, id);
    QFETCH(quint32, time);
    QCOMPARE(startupTimeOf(id), time);
}

void TestIncomingFiles::turnsUrisIntoNames_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("name");
    // A local file carries a name; for the other two kinds the table expects the name to be empty.
    const int local = int(UriName::Kind::LocalFile);
    const int notLocal = int(UriName::Kind::NotLocal);
    const int malformed = int(UriName::Kind::Malformed);
    // `%20` becomes a space and `%23` a number sign, which would begin a fragment and cut the path
    // short if it stood unencoded.
    QTest::newRow("percent-encoded") << "file:///tmp/a%20b%23c.mp3" << local << QByteArray("/tmp/a b#c.mp3");
    // `%E9` is decoded to the single byte 0xE9. Taken as UTF-8 it would be invalid and the name
    // would no longer match the file on disk.
    QTest::newRow("bytes that are not UTF-8") << "file:///m/%E9t%E9.wav" << local << QByteArray("/m/\xe9t\xe9.wav");
    QTest::newRow("UTF-8 as it stands") << "file:///m/\u00e9t\u00e9.wav" << local
                                        << QByteArray("/m/\xc3\xa9t\xc3\xa9.wav");
    // An empty host and `localhost` both mean this computer, so the host is dropped from the name.
    QTest::newRow("localhost") << "file://localhost/a.mp3" << local << QByteArray("/a.mp3");
    QTest::newRow("the scheme in capitals") << "FILE:///a.mp3" << local << QByteArray("/a.mp3");
    QTest::newRow("another host") << "file://elsewhere/a.mp3" << notLocal << QByteArray();
    QTest::newRow("another scheme") << "http://example.org/a.mp3" << notLocal << QByteArray();
    // A bare path is malformed here and is not taken for a name, even though it would open as one.
    QTest::newRow("no scheme") << "/tmp/a.mp3" << malformed << QByteArray();
    QTest::newRow("a relative path") << "file:a.mp3" << malformed << QByteArray();
    // `%zz` is not a percent sign followed by two hexadecimal digits, so nothing can be decoded
    // from it.
    QTest::newRow("not a URI at all") << "file:///a b%zz" << malformed << QByteArray();
}

void TestIncomingFiles::turnsUrisIntoNames()
{
    QFETCH(QString, uri);
    QFETCH(int, kind);
    QFETCH(QByteArray, name);
    const UriName read = nameOfUri(uri);
    QCOMPARE(int(read.kind), kind);
    QCOMPARE(toLocaleBytes(read.name), name);
}

void TestIncomingFiles::namesGoThereAndBackAsUris_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("plain") << QByteArray("/music/a.mp3");
    // The percent sign must be encoded too: left alone, it would be read as the start of an
    // encoded byte on the way back. `#` and `?` would end the path.
    QTest::newRow("what a URI reserves") << QByteArray("/m/100% #1?x=y&z;a,b[c].mp3");
    QTest::newRow("not UTF-8") << QByteArray("/m/\xe9t\xe9 \xff.wav");
    // A raw line break would split the URI in two in a text/uri-list, where each line is one URI.
    QTest::newRow("a line break") << QByteArray("/m/a\nb.mp3");
}

void TestIncomingFiles::namesGoThereAndBackAsUris()
{
    QFETCH(QByteArray, name);
    // Two conversions are tested together: bytes to QString and back, and name to URI and back. A
    // loss in either one shows in the final comparison of bytes.
    const QString uri = fileUriOf(fromLocaleBytes(name));
    // Three slashes mean an empty host followed by an absolute path.
    QVERIFY2(uri.startsWith(QStringLiteral("file:///")), qPrintable(uri));
    const UriName back = nameOfUri(uri);
    QCOMPARE(int(back.kind), int(UriName::Kind::LocalFile));
    QCOMPARE(toLocaleBytes(back.name), name);
}

void TestIncomingFiles::gathersAsTheWindowsCommandsAdd()
{
    const QString root = scratch_.path() + QStringLiteral("/gather");
    // The bar in `pipe|` is not part of the name: the tree gets a `pipe` that is no regular file,
    // as its refusal below shows. The folder `dir` mixes wanted names with ones to be passed over:
    // another ending, a hidden file and a subfolder.
    makeTree(root, {"a.wav", "x.txt", "dir/b.mp3", "dir/A.MP3", "dir/c.wav", "dir/e.FLAC", "dir/f.ogg", "dir/g.oga",
                    "dir/h.opus", "dir/i.m4a", "dir/j.m4b", "dir/k.txt", "dir/sub/d.mp3", "dir/.hidden.mp3",
                    "none/e.txt", "pipe|"});
    QFile list(root + QStringLiteral("/list.mlt"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    // The lines end in CR LF, and the expected entries carry no CR. Nothing here creates the files
    // under /elsewhere, yet they are entered without a refusal.
    list.write("/elsewhere/1.mp3\r\n/elsewhere/2.wav\r\n");
    // The file has to be closed first, so that its buffered lines are on disk when gatherIncoming
    // reads it.
    list.close();
    const auto in = [&](const QString& name) { return root + QLatin1Char('/') + name; };
    // A folder's files are picked by their names. A name taken only when it
    // opens from outside is left out unsaid when it does not.
    using playlist::IncomingName;
    // The order of the names given decides the order of the entries, with a folder's files or a
    // playlist's lines put in where their name stood. `dir` does not go down into `dir/sub`, whose
    // file appears because that folder is also given by itself. `x.txt` is given in both ways and
    // comes out once, without a refusal.
    const playlist::IncomingEntries gathered = playlist::gatherIncoming(
        {in("a.wav"), in("missing.mp3"), in("dir"), in("none"), in("list.mlt"), in("pipe"), in("x.txt"),
         IncomingName::ifOpenable(in("x.txt")), IncomingName::ifOpenable(in("gone")),
         IncomingName::ifOpenable(in("gone.opus")), IncomingName::ifOpenable(in("dir/sub"))},
        100);
    QCOMPARE(gathered.entries,
             (QStringList{in("a.wav"), in("dir/A.MP3"), in("dir/b.mp3"), in("dir/c.wav"), in("dir/e.FLAC"),
                          in("dir/f.ogg"), in("dir/g.oga"), in("dir/h.opus"), in("dir/i.m4a"), "/elsewhere/1.mp3",
                          "/elsewhere/2.wav", in("x.txt"), in("dir/sub/d.mp3")}));
    QStringList refused;
    for (const playlist::Refusal& refusal : gathered.refusals)
        refused.append(refusal.name + QStringLiteral(": ") + refusal.reason);
    // Of the two missing names given as ifOpenable, `gone` is passed over in silence but
    // `gone.opus` is told, as its ending is one of those played.
    QCOMPARE(refused, (QStringList{in("missing.mp3") + QStringLiteral(": No such file or directory"),
                                   in("none") + QStringLiteral(": the folder holds no MP3, WAV, AU, FLAC, Ogg "
                                                               "Vorbis, Opus or M4A files"),
                                   in("pipe") + QStringLiteral(": it is not a regular file (it is a pipe, a "
                                                               "device or a socket)"),
                                   in("gone.opus") + QStringLiteral(": No such file or directory")}));
}

void TestIncomingFiles::gatheringStopsAtTheLimit()
{
    const QString root = scratch_.path() + QStringLiteral("/limit");
    makeTree(root, {"dir/1.mp3", "dir/2.mp3", "dir/3.mp3", "after.wav"});
    // With room for two, the third file of the folder and `after.wav` are left out. They are not
    // refusals, because nothing is wrong with them; telling that the list is full is left to the
    // caller.
    const playlist::IncomingEntries gathered =
        playlist::gatherIncoming({root + QStringLiteral("/dir"), root + QStringLiteral("/after.wav")}, 2);
    QCOMPARE(gathered.entries, (QStringList{root + "/dir/1.mp3", root + "/dir/2.mp3"}));
    QVERIFY(gathered.refusals.isEmpty());
}

void TestIncomingFiles::longNamesAreShortenedInTheBoxOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shortened");
    const QString astral = QString::fromUtf8("\xF0\x9F\x8E\xB5"); // two UTF-16 halves
    // The slash, 191 letters and the 8 characters of `/end.mp3` make exactly 200; the next row has
    // one letter more and is the first to be cut.
    QTest::newRow("a name of 200 characters is shown whole") << "/" + QString(191, 'n') + "/end.mp3" << false;
    QTest::newRow("one of 201 is shortened") << "/" + QString(192, 'n') + "/end.mp3" << true;
    QTest::newRow("1 MB") << "/" + QString(1 << 20, 'n') + "/end.mp3" << true;
    // The leading slash puts each pair at an odd index, so a cut after an even number of units
    // falls inside one: 80 units are the slash and 39 and a half pairs.
    QTest::newRow("characters outside the BMP are not cut in two") << "/" + astral.repeated(150) << true;
    // The first 101 units are single characters, so the cut at the front falls among the letters
    // and the one before the tail is what can meet a pair.
    QTest::newRow("nor at the end") << "/" + QString(100, 'n') + astral.repeated(100) << true;
}

// A box would lay out every character of a name handed in; standard error
// takes it whole.
void TestIncomingFiles::longNamesAreShortenedInTheBoxOnly()
{
    QFETCH(QString, name);
    QFETCH(bool, shortened);
    const QString reason = QStringLiteral("File name too long");
    const QList<playlist::Refusal> refusals(10, playlist::Refusal{name, reason});
    // The first line is the heading; the rest are one line for each refusal, and ten are still
    // listed one by one.
    const QStringList lines = playlist::refusalsMessage(refusals).split('\n').mid(1);
    QCOMPARE(lines.size(), 10);
    for (const QString& line : lines) {
        // Taking off the reason and the two characters of `: ` leaves the name as the box shows
        // it.
        const QString shown = line.chopped(reason.size() + 2);
        // A pair cut in two leaves a lone surrogate, which makes the text invalid UTF-16.
        QVERIFY(shown.isValidUtf16());
        QVERIFY(shown.size() <= 200);
        QCOMPARE(shown == name, !shortened);
        // The beginning and the end of a name are both kept. 78 and 118 units are 196 of the 200,
        // which leaves room for what marks the gap and for dropping half a pair at either cut.
        QVERIFY(shown.startsWith(name.left(78)));
        QVERIFY(shown.endsWith(name.right(118)));
    }
    QCOMPARE(playlist::refusalsReport(refusals).count(name), 10);
}

// Qt's box lays out every character it is given: a name handed in whole would
// hold the window for seconds.
void TestIncomingFiles::aNameOfAMegabyteIsToldInARealBoxOfItsOwnSize()
{
    const QString name = "/" + QString(1 << 20, 'n') + "/end.mp3";
    RealDialogsWindow window;
    QString told;
    // This must be set up before the name is handed over, since a modal box holds the window until
    // somebody closes it.
    whenModalOpens([&](QWidget& modal) {
        if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
            // The text is copied before the click, because the box may not outlive it.
            told = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    window.form.addFromOutside({name}, Form1::IncomingPlay::First);
    QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty(), 20000);
    // The limit covers the heading, a name of at most 200 characters and the reason. A failure
    // prints just the first 400 characters, so that the report itself stays short.
    QVERIFY2(told.size() < 400, qPrintable(told.left(400)));
    QVERIFY(told.contains("n/end.mp3: File name too long"));
    QCOMPARE(window.form.List1->count(), 0);
}

void TestIncomingFiles::windowAppendsPlaysTheFirstAndTellsTheRestOnce()
{
    const QString root = scratch_.path() + QStringLiteral("/window");
    makeTree(root, {"a.mp3", "b.wav"});
    Form1Fixture f;
    // Calls made while the window was being built are dropped, so the first two calls checked
    // below are those the added files caused.
    f.player.calls.clear();
    f.form->List1->addItems({"/old/1.mp3", "/old/2.mp3"});
    // Playing first means the first name that could be added, not the first one given:
    // `missing.wav` comes earlier but is refused, so `a.mp3` plays. The two old entries put it in
    // row 2.
    f.form->addFromOutside({root + "/missing.wav", root + "/a.mp3", root + "/gone", root + "/b.wav"},
                           Form1::IncomingPlay::First);
    // The names are read while the event loop runs, so the call can return before the list has
    // changed.
    QTRY_VERIFY(!f.form->isReadingFiles());
    QCOMPARE(entriesOf(*f.form), (QStringList{"/old/1.mp3", "/old/2.mp3", root + "/a.mp3", root + "/b.wav"}));
    QCOMPARE(f.form->List1->currentRow(), 2);
    QCOMPARE(f.form->Text1->text(), root + "/a.mp3");
    QCOMPARE(f.player.calls.mid(0, 2), (QStringList{"setFileName(" + root + "/a.mp3)", "play"}));
    // Two names were refused, yet there is one message that tells both.
    QCOMPARE(f.platform.messages.size(), 1);
    const RecordingPlatform::Message& told = f.platform.messages.constFirst();
    QCOMPARE(told.title, QStringLiteral("Error"));
    QCOMPARE(told.style, int(kExclamation));
    QVERIFY2(told.text.contains(root + "/missing.wav: No such file or directory")
                 && told.text.contains(root + "/gone: No such file or directory"),
             qPrintable(told.text));
}

void TestIncomingFiles::aFullListTakesWhatFitsAndSaysSo()
{
    const QString root = scratch_.path() + QStringLiteral("/full");
    makeTree(root, {"a.mp3", "b.mp3"});
    Form1Fixture f;
    f.player.calls.clear();
    // One place is left free, so `a.mp3` takes the last row and `b.mp3` finds none.
    f.form->List1->addItems(QStringList(playlist::kMaxEntries - 1, QStringLiteral("/old.mp3")));
    f.form->addFromOutside({root + "/a.mp3", root + "/b.mp3"}, Form1::IncomingPlay::None);
    QTRY_VERIFY(!f.form->isReadingFiles());
    QCOMPARE(f.form->List1->count(), playlist::kMaxEntries);
    QCOMPARE(f.form->List1->item(playlist::kMaxEntries - 1)->text(), root + "/a.mp3");
    QCOMPARE(f.platform.messages.size(), 1);
    // The full list is told once and as the whole message, not as a refusal of `b.mp3`.
    QCOMPARE(f.platform.messages.constFirst().text, playlist::fullMessage());
    QVERIFY(f.player.calls.isEmpty());
}

void TestIncomingFiles::dropAddsWithoutPlayingAndRefusesWhatIsNotLocal()
{
    const QString root = scratch_.path() + QStringLiteral("/drop");
    makeTree(root, {"a.mp3", "dir/c.mp3"});
    Form1Fixture f;
    f.player.calls.clear();
    // The handler is called directly with the URIs, so this covers what happens after a drop was
    // accepted; dropIsNeverAMove covers the answer given before it.
    f.form->List1_OLEDragDrop({fileUriOf(root + "/a.mp3"), fileUriOf(root + "/missing.au"),
                               fileUriOf(root + "/dir"), "http://example.org/b.mp3"});
    QTRY_VERIFY(!f.form->isReadingFiles());
    QCOMPARE(entriesOf(*f.form), (QStringList{root + "/a.mp3", root + "/dir/c.mp3"}));
    // Adding leaves the list without a current row, which is why the name field stays empty too.
    QCOMPARE(f.form->List1->currentRow(), -1);
    QVERIFY(f.form->Text1->text().isEmpty());
    QVERIFY(f.player.calls.isEmpty());
    QCOMPARE(f.platform.messages.size(), 1);
    const QString told = f.platform.messages.constFirst().text;
    // Told in the order dropped.
    const QStringList lines = told.split('\n');
    // One refusal comes from the disk and one from the URI alone, and both end up in a single
    // message after its heading.
    QCOMPARE(lines.mid(1), (QStringList{root + "/missing.au: No such file or directory",
                                        "http://example.org/b.mp3: it is not a file on this computer"}));
}

void TestIncomingFiles::dropIsNeverAMove_data()
{
    QTest::addColumn<int>("offered");
    QTest::addColumn<bool>("asUriList");
    QTest::addColumn<int>("taken");
    QTest::newRow("copy or move is taken as a copy")
        << int(Qt::CopyAction | Qt::MoveAction) << true << int(Qt::CopyAction);
    // Making a link leaves the source's file in place, so it is accepted although a move is
    // offered beside it.
    QTest::newRow("link") << int(Qt::LinkAction | Qt::MoveAction) << true << int(Qt::LinkAction);
    QTest::newRow("a move alone is refused: the source would delete the file")
        << int(Qt::MoveAction) << true << int(Qt::IgnoreAction);
    QTest::newRow("text that is not a list of URIs") << int(Qt::CopyAction) << false << int(Qt::IgnoreAction);
}

void TestIncomingFiles::dropIsNeverAMove()
{
    QFETCH(int, offered);
    QFETCH(bool, asUriList);
    QFETCH(int, taken);
    Form1Fixture f;
    f.player.calls.clear();
    // The data is kept in a variable until the answer is read. No file has to exist, because
    // entering with a drag sends the names but drops nothing.
    const auto data = dragged("file:///a.mp3\r\n", asUriList);
    QCOMPARE(int(answerToDrag(*f.form->List1->viewport(), *data, Qt::DropActions(offered))), taken);
}

// As a click would, the files wait for the modal window to close; a drop is refused meanwhile.
void TestIncomingFiles::filesWaitWhileAModalWindowIsOpen()
{
    const QString root = scratch_.path() + QStringLiteral("/modal");
    makeTree(root, {"a.mp3"});
    Form1Fixture f;
    f.player.calls.clear();
    QDialog modal(f.form.get());
    // The dialog is shown with show() and not exec(), so the test goes on while the dialog blocks
    // the application's other windows.
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&modal));
    QCOMPARE(int(answerToDrag(*f.form->List1->viewport(), *dragged("file:///a.mp3\r\n"), Qt::CopyAction)),
             int(Qt::IgnoreAction));
    f.form->addFromOutside({root + "/a.mp3"}, Form1::IncomingPlay::First);
    // The event loop runs for a moment, so that files added too early would have time to show up
    // in the list.
    QTest::qWait(50);
    QCOMPARE(f.form->List1->count(), 0);
    QVERIFY(f.player.calls.isEmpty());
    modal.close();
    // Closing the dialog is all that is done here; the waiting files must then come in by
    // themselves, with the wish to play the first still attached.
    QTRY_COMPARE(entriesOf(*f.form), QStringList{root + "/a.mp3"});
    QCOMPARE(f.player.calls.mid(0, 2), (QStringList{"setFileName(" + root + "/a.mp3)", "play"}));
}

QTEST_MAIN(TestIncomingFiles)
#include "test_incoming_files.moc"
