/*
 * Puts the player through whole, damaged and swapped files, hung reads and refused state changes,
 * and checks what it reports: length, position, state, signals, and the levels or samples heard at
 * a sound server. Common files are made once at the start, and rows refer to them by name. A test
 * builds its own player, mostly with a sink to suit the case: a fakesink, a scripted element that
 * stalls or refuses, or the null sink. Tests that count on a file being open when setFileName
 * returns use PatientPlayer. The null sink and the reference levels are made on first use and then
 * kept.
 */
#include "platform/files/locale_bytes.h"
#include "player/engine/gst_media_player.h"
#include "support/patient_player.h"
#include "support/audio_fixtures.h"
#include "support/decoded_length.h"
#include "support/file_bytes.h"
#include "support/gst_pipeline_run.h"
#include "support/heard_join.h"
#include "support/pulse_null_sink.h"
#include "support/recorded_playback.h"
#include "support/scoped_variable.h"
#include "support/scripted_elements.h"
#include "support/stalling_mount.h"
#include "support/tag_bytes.h"
#include "support/watchdog.h"
#include "support/wave_bytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QtEndian>
#include <gst/gst.h>
#include <algorithm>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <optional>
#include <stdexcept>
#include <cstdio>

namespace {
// On the clock: two seconds of sound take two seconds, so a position polled part-way is that of
// real playback.
const QString kRealTime = QStringLiteral("fakesink sync=true");
// Off the clock, for tests that only care that the end comes, or what is told around it.
const QString kAsFastAsPossible = QStringLiteral("fakesink sync=false");
constexpr int kEndTimeoutMs = 20000;

// A bound Unix socket leaves a socket file at path; -1 on failure.
int bindSocket(const QByteArray& path)
{
    // Zeroed, so that a NUL follows the path copied in below.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path has to leave room for its closing NUL, hence >= and not >.
    if (size_t(path.size()) >= sizeof(address.sun_path))
        return -1;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (socket >= 0 && ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(socket);
        // The descriptor is closed first, so a failed bind leaks nothing and the caller sees a
        // single failure value.
        return -1;
    }
    return socket;
}

// A reader blocked opening the pipe goes on once a writer comes and goes.
void unblockPipeReader(const QByteArray& fifo)
{
    // With O_NONBLOCK, opening a pipe that has no reader fails at once instead of waiting. With
    // nobody stuck, or no pipe at that path, this does nothing.
    const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close(writer);
}

// The descriptors this process holds on the file.
int descriptorsOn(const QString& path)
{
    // The links in /proc/self/fd show resolved paths, so links in the given path are resolved too.
    // The file must still be there under its name: a missing one gives an empty path, and one
    // deleted while held is listed under a changed target.
    const QString file = QFileInfo(path).canonicalFilePath();
    const QFileInfoList descriptors =
        QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    return int(std::count_if(descriptors.begin(), descriptors.end(),
                             [&](const QFileInfo& descriptor) { return descriptor.symLinkTarget() == file; }));
}

// The three formats, by row name, in the files of the stem ("one", "two") made at the start.
QList<std::pair<QString, QString>> formatFiles(const QString& stem)
{
    // "two" gives two.wav, two.mp3 and two.au. A format added here needs its file made in
    // initTestCase for both stems, "one" and "two".
    return {{QStringLiteral("wav"), stem + QStringLiteral(".wav")},
            {QStringLiteral("mp3 cbr without xing"), stem + QStringLiteral(".mp3")},
            {QStringLiteral("au"), stem + QStringLiteral(".au")}};
}
} // namespace

class TestGstMediaPlayer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void durationKnownWhenOpened_data();
    void durationKnownWhenOpened();
    void opensNameThatIsNotUtf8();
    void tagsReadWhenOpened_data();
    void tagsReadWhenOpened();
    void playsToEndOfStream_data();
    void playsToEndOfStream();
    void playAfterEndRestarts();
    void pauseHoldsPosition();
    void seekReadsBackWholeSecond_data();
    void seekReadsBackWholeSecond();
    void seekAskedWhilePendingReplacesIt_data();
    void seekAskedWhilePendingReplacesIt();
    void positionZeroWithoutFileAndAfterStop();
    void stateIsToldAsItChanges_data();
    void stateIsToldAsItChanges();
    void badFileThrowsAndNextFilePlays_data();
    void badFileThrowsAndNextFilePlays();
    void errorWhilePlayingStopsFile();
    void refusedCallIsToldAndCloses_data();
    void refusedCallIsToldAndCloses();
    void refusedMoveKeepsPlaying();
    void refusalOnTheWayOutStaysBehind();
    void specialFileRefusedUnopened_data();
    void specialFileRefusedUnopened();
    void nameWithNulRefused();
    void stalledOpenIsLetGo();
    void stalledReadHoldsNoCall_data();
    void stalledReadHoldsNoCall();
    void stallWhilePlayingHoldsNoCall_data();
    void stallWhilePlayingHoldsNoCall();
    void waveWithAZeroedTailOpensAtOnce_data();
    void waveWithAZeroedTailOpensAtOnce();
    void openedFileIsThePlayedFile_data();
    void openedFileIsThePlayedFile();
    void noSoundOutputIsToldOncePerFile();
    void staleMessagesStayBehind_data();
    void staleMessagesStayBehind();
    void fileIsLetGo_data();
    void fileIsLetGo();
    void openedAheadIsToldOnceNamed_data();
    void openedAheadIsToldOnceNamed();
    void openedAheadNeverNamedIsLetGo();
    void outputLevels_data();
    void outputLevels();
    void balanceOfOpenFile_data();
    void balanceOfOpenFile();
    void pauseBeforeTheJoinHoldsIt();
    void pauseAfterTheJoinHoldsItsEnd_data();
    void pauseAfterTheJoinHoldsItsEnd();
    void firstPlayAfterARestIsHeardAtOnce_data();
    void firstPlayAfterARestIsHeardAtOnce();

private:
    // Declares the "file" column and adds a row per format; a caller may add more rows of that
    // single column after it.
    void addFormatRows(const QString& stem);

    // Tests share this folder, so a file written by one test should not take a name that others
    // read, such as one.wav.
    std::unique_ptr<AudioFixtures> files_;
    // Null until a test that listens calls startSink(); the others need no sound server.
    std::unique_ptr<PulseNullSink> pulse_;
    // Empty until hearReference() has run. compareWithReference() reads it unchecked, so the order
    // of the two matters.
    std::optional<ChannelLevels> referenceLevels_;

    // A QVERIFY that fails in these helpers leaves only the helper. Callers ask
    // QTest::currentTestFailed() after startSink() and hearReference(), and return themselves.
    void startSink();
    void hearReference(GstMediaPlayer& player);
    void compareWithReference(const ChannelLevels& levels, double leftDb, double rightDb);
};

void TestGstMediaPlayer::initTestCase()
{
    // Comes before any player whose sink names stallonce, refuseonce or noseek, which GStreamer
    // does not know by itself.
    registerScriptedElements();
    files_ = std::make_unique<AudioFixtures>();
    // The stem tells the length in seconds. two.wav and one.wav are also the sources of the LAME
    // files below, so they have to be written before those.
    files_->sineWav(QStringLiteral("two.wav"), 2);
    files_->sineMp3(QStringLiteral("two.mp3"), 2);
    files_->sineVbrMp3(QStringLiteral("two-vbr.mp3"), 2);
    files_->sineAu(QStringLiteral("two.au"), 2);
    files_->sineWav(QStringLiteral("one.wav"), 1);
    files_->sineMp3(QStringLiteral("one.mp3"), 1);
    files_->sineAu(QStringLiteral("one.au"), 1);
    // --add-id3v2 puts a tag before the first MPEG frame, which a reader of the length has to step
    // over.
    files_->lameMp3(QStringLiteral("two-tagged.mp3"), files_->path(QStringLiteral("two.wav")),
                    {QStringLiteral("--tt"), QStringLiteral("A title"), QStringLiteral("--ta"),
                     QStringLiteral("An artist"), QStringLiteral("--add-id3v2")});
    // -V 2 encodes at a variable bit rate, for which LAME writes a Xing header; here the ID3v2 tag
    // pushes it away from the start of the file.
    files_->lameMp3(QStringLiteral("two-tagged-vbr.mp3"), files_->path(QStringLiteral("two.wav")),
                    {QStringLiteral("-V"), QStringLiteral("2"), QStringLiteral("--tt"), QStringLiteral("A title"),
                     QStringLiteral("--add-id3v2")});
    // Downmixed to one channel, for the balance tests.
    files_->lameMp3(QStringLiteral("one-mono.mp3"), files_->path(QStringLiteral("one.wav")),
                    {QStringLiteral("-m"), QStringLiteral("m")});
}

void TestGstMediaPlayer::addFormatRows(const QString& stem)
{
    // Columns have to be declared before the first row, so this runs first in the data functions
    // that use it.
    QTest::addColumn<QString>("file");
    for (const auto& [row, file] : formatFiles(stem))
        QTest::newRow(qPrintable(row)) << file;
}

void TestGstMediaPlayer::durationKnownWhenOpened_data()
{
    addFormatRows(QStringLiteral("two"));
    // At a variable bit rate and with no Xing header, the first frame's rate and the file size do
    // not give the length.
    QTest::newRow("mp3 vbr without xing") << QStringLiteral("two-vbr.mp3");
    QTest::newRow("mp3 cbr with id3v2 and id3v1 tags") << QStringLiteral("two-tagged.mp3");
    QTest::newRow("mp3 vbr with xing behind an id3v2 tag") << QStringLiteral("two-tagged-vbr.mp3");
}

void TestGstMediaPlayer::durationKnownWhenOpened()
{
    QFETCH(QString, file);
    // MP3 adds the encoder's delay and padding to the 2 s written.
    const double length = decodedSeconds(files_->path(file));
    // Checks the decoded length on its own first: were it wrong, comparing the player with it
    // would prove little.
    QVERIFY2(length > 1.99 && length < 2.1, qPrintable(QString::number(length)));
    PatientPlayer player(kRealTime);
    player.setFileName(files_->path(file));
    // Checked before and after play(): the length is there as soon as the file is open and does
    // not change when playback starts.
    QVERIFY2(qAbs(player.duration() - length) <= 0.01 * length, qPrintable(QString::number(player.duration())));
    player.play();
    QVERIFY2(qAbs(player.duration() - length) <= 0.01 * length, qPrintable(QString::number(player.duration())));
}

// A playlist keeps such a name as read from disk; the player must find the same bytes.
void TestGstMediaPlayer::opensNameThatIsNotUtf8()
{
    const QByteArray source = QFile::encodeName(files_->sineWav(QStringLiteral("latin1.wav"), 1));
    // The byte E9 is an accented e in Latin-1. In UTF-8 it would begin a three-byte character,
    // which the dot after it cannot continue.
    const QByteArray latin1Name = QFile::encodeName(files_->path(QString())) + "/caf\xe9.wav";
    // The C call takes the bytes as they are, with no conversion of the name on the way.
    QCOMPARE(::rename(source.constData(), latin1Name.constData()), 0);
    PatientPlayer player(kAsFastAsPossible);
    player.setFileName(fromLocaleBytes(latin1Name));
    // Kept for the check at the end. A failed check returns at once, and the file would then keep
    // its odd name.
    const double duration = player.duration();
    player.setFileName(QString());
    QCOMPARE(::rename(latin1Name.constData(), source.constData()), 0); // the folder can go again
    QVERIFY(duration > 0.9);
}

void TestGstMediaPlayer::tagsReadWhenOpened_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("tags"); // title, artists joined by |, album, track number
    const QString wav = files_->path(QStringLiteral("two.wav"));
    // The tag says track 3 of 9; the row below expects the 3 alone.
    files_->lameMp3(QStringLiteral("album.mp3"), wav,
                    {QStringLiteral("--add-id3v2"), QStringLiteral("--tt"), QStringLiteral("Été"),
                     QStringLiteral("--ta"), QStringLiteral("An artist"), QStringLiteral("--tl"),
                     QStringLiteral("An album"), QStringLiteral("--tn"), QStringLiteral("3/9")});
    // With --id3v1-only the tag is the fixed block at the end of the file, and nothing comes
    // before the first frame.
    files_->lameMp3(QStringLiteral("id3v1.mp3"), wav,
                    {QStringLiteral("--id3v1-only"), QStringLiteral("--tt"), QStringLiteral("Old tag")});
    const QString info = files_->path(QStringLiteral("info.wav"));
    const QString failure = runPipelineToEnd(
        QStringLiteral("audiotestsrc num-buffers=10 ! audioconvert ! audio/x-raw,format=S16LE"
                       " ! taginject tags=\"title=Listed,artist=Someone\" ! wavenc ! filesink location=\"%1\"")
            .arg(info));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    using Encoder = AudioFixtures::Encoder;
    // ARTIST is given twice on purpose: the player has to keep both names, in order, which the row
    // writes as Ann|Bo.
    files_->encoded(QStringLiteral("tagged.flac"), wav, Encoder::Flac,
                    {"-T", "TITLE=Été", "-T", "ARTIST=Ann", "-T", "ARTIST=Bo", "-T", "ALBUM=An album", "-T",
                     "TRACKNUMBER=4"});
    files_->encoded(QStringLiteral("tagged.ogg"), wav, Encoder::OggEnc,
                    {"-t", "Été", "-c", "ARTIST=Ann", "-c", "ARTIST=Bo", "-l", "An album", "-N", "5"});
    files_->encoded(QStringLiteral("tagged.opus"), wav, Encoder::OpusEnc,
                    {"--title", "Été", "--artist", "Ann", "--artist", "Bo", "--album", "An album", "--tracknumber",
                     "6"});
    files_->encoded(QStringLiteral("tagged.m4a"), wav, Encoder::FfmpegAac,
                    {"-metadata", "title=Été", "-metadata", "artist=Ann", "-metadata", "album=An album", "-metadata",
                     "track=7/9"});
    // For this encoder the extra arguments are pieces of a GStreamer pipeline, not options, hence
    // the "!" that links in taginject.
    files_->encoded(QStringLiteral("tagged-vo.m4a"), wav, Encoder::VoAac,
                    {"!", "taginject", "tags=title=Listed,artist=Ann,album=Collected,track-number=(uint)8"});
    // The tag is appended behind the last MPEG frame. It has no album, so that column stays empty,
    // and "2/5" is expected as 2.
    files_->bytes(QStringLiteral("ape.mp3"), readBytes(files_->path(QStringLiteral("two.mp3")))
                      + apeTag({{"Title", "From APE"}, {"Artist", "Ann"}, {"Track", "2/5"}}));
    QTest::newRow("flac with vorbis comments") << "tagged.flac" << QStringList{"Été", "Ann|Bo", "An album", "4"};
    QTest::newRow("ogg vorbis") << "tagged.ogg" << QStringList{"Été", "Ann|Bo", "An album", "5"};
    QTest::newRow("opus") << "tagged.opus" << QStringList{"Été", "Ann|Bo", "An album", "6"};
    QTest::newRow("aac in mp4 from ffmpeg") << "tagged.m4a" << QStringList{"Été", "Ann", "An album", "7"};
    QTest::newRow("aac in mp4 from gstreamer") << "tagged-vo.m4a" << QStringList{"Listed", "Ann", "Collected", "8"};
    QTest::newRow("mp3 with an apev2 tag") << "ape.mp3" << QStringList{"From APE", "Ann", "", "2"};
    QTest::newRow("mp3 with id3v2") << "album.mp3" << QStringList{"Été", "An artist", "An album", "3"};
    QTest::newRow("mp3 with id3v1 alone") << "id3v1.mp3" << QStringList{"Old tag", "", "", "0"};
    QTest::newRow("wav with an INFO list") << "info.wav" << QStringList{"Listed", "Someone", "", "0"};
    QTest::newRow("mp3 without tags") << "two.mp3" << QStringList{"", "", "", "0"};
    QTest::newRow("au, which has none") << "two.au" << QStringList{"", "", "", "0"};
}

void TestGstMediaPlayer::tagsReadWhenOpened()
{
    QFETCH(QString, file);
    QFETCH(QStringList, tags);
    PatientPlayer player(kAsFastAsPossible);
    player.setFileName(files_->path(file));
    // Flattens the tags into the four strings of a row, so that one comparison covers them all. A
    // track number of 0 stands for none.
    const auto read = [&] {
        const MediaPlayer::Tags found = player.tags();
        return QStringList{found.title, found.artists.join('|'), found.album, QString::number(found.trackNumber)};
    };
    QCOMPARE(read(), tags);
    player.play();
    // Asked again once playing, and after closing: the tags stay the same while the file is open
    // and go with it.
    QCOMPARE(read(), tags);
    player.setFileName(QString());
    QCOMPARE(read(), (QStringList{"", "", "", "0"}));
}

void TestGstMediaPlayer::playsToEndOfStream_data()
{
    addFormatRows(QStringLiteral("one"));
}

void TestGstMediaPlayer::playsToEndOfStream()
{
    QFETCH(QString, file);
    PatientPlayer player(kRealTime);
    QSignalSpy ends(&player, &MediaPlayer::EndOfStream);
    player.setFileName(files_->path(file));
    player.play();
    QVERIFY(ends.wait(kEndTimeoutMs));
    // One file, one end: a second signal would send a playlist on twice.
    QCOMPARE(ends.count(), 1);
    QVERIFY2(player.currentPosition() >= 0.95 * player.duration(),
             qPrintable(QString::number(player.currentPosition())));
}

void TestGstMediaPlayer::playAfterEndRestarts()
{
    PatientPlayer player(kRealTime);
    QSignalSpy ends(&player, &MediaPlayer::EndOfStream);
    player.setFileName(files_->path(QStringLiteral("one.wav")));
    player.play();
    QVERIFY(ends.wait(kEndTimeoutMs));
    player.play();
    // Played again from its end, the file has to start over. Had it stayed at the end, the
    // position would read about 1 s.
    QVERIFY2(player.currentPosition() < 0.5, qPrintable(QString::number(player.currentPosition())));
    QVERIFY(ends.wait(kEndTimeoutMs));
}

void TestGstMediaPlayer::pauseHoldsPosition()
{
    PatientPlayer player(kRealTime);
    player.setFileName(files_->path(QStringLiteral("two.wav")));
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() >= 0.3, kEndTimeoutMs);
    player.pause();
    // Read once paused. On the clock, 300 ms of further playback would show plainly against the
    // exact comparison that follows.
    const double held = player.currentPosition();
    QTest::qWait(300);
    QCOMPARE(player.currentPosition(), held);
    player.play();
    // Going on may cost at most 10 ms of position; a restart from 0 would read about 0.3 s too
    // low.
    QVERIFY(player.currentPosition() >= held - 0.01);
    QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() >= held + 0.2, kEndTimeoutMs);
}

void TestGstMediaPlayer::seekReadsBackWholeSecond_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("before");
    // "paused" is how a file rests once opened, so the test has no step for it. Three formats in
    // three states make nine rows.
    const QStringList states{QStringLiteral("paused"), QStringLiteral("playing"), QStringLiteral("stopped")};
    for (const auto& [row, file] : formatFiles(QStringLiteral("two")))
        for (const QString& state : states)
            QTest::addRow("%s %s", qPrintable(row), qPrintable(state)) << file << state;
}

void TestGstMediaPlayer::seekReadsBackWholeSecond()
{
    QFETCH(QString, file);
    QFETCH(QString, before);
    PatientPlayer player(kRealTime);
    QSignalSpy ends(&player, &MediaPlayer::EndOfStream);
    player.setFileName(files_->path(file));
    if (before == QLatin1String("playing"))
        player.play();
    else if (before == QLatin1String("stopped"))
        player.stop();

    player.setCurrentPosition(1.0);
    // While playing, the position moves on between the seek and the reading, hence the margin. In
    // the other two states nothing moves, and the reading has to be exact.
    QVERIFY2(qAbs(player.currentPosition() - 1.0) < 0.05,
             qPrintable(QString::number(player.currentPosition())));
    if (before != QLatin1String("playing"))
        QCOMPARE(player.currentPosition(), 1.0);

    // Playback goes on from there to the real end, not straight to it.
    player.play();
    // Starting from 1.0, this takes 0.2 s of real playback. No end may have been told by then; it
    // has to come later, with the rest of the file.
    QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() >= 1.2, kEndTimeoutMs);
    QCOMPARE(ends.count(), 0);
    QVERIFY(ends.wait(kEndTimeoutMs));
}

void TestGstMediaPlayer::seekAskedWhilePendingReplacesIt_data()
{
    addFormatRows(QStringLiteral("two"));
}

// A drag asks for one place after another without waiting; the last one wins,
// and no reading goes back or shows a place that was left behind.
void TestGstMediaPlayer::seekAskedWhilePendingReplacesIt()
{
    QFETCH(QString, file);
    PatientPlayer player(kRealTime);
    player.setFileName(files_->path(file));
    player.play();
    // No event is handled between these calls, so each place is asked for while the one before may
    // still be pending.
    for (const double place : {1.8, 0.2, 1.5, 0.6})
        player.setCurrentPosition(place);
    // Told at once, before the pipeline can have got there: the player shows the place asked for,
    // not the one it is leaving.
    QCOMPARE(player.currentPosition(), 0.6);
    QElapsedTimer clock;
    clock.start();
    double last = 0.6;
    while (clock.elapsed() < 600) {
        // Lets the player take its pipeline's messages, as the window's event loop would.
        QCoreApplication::processEvents();
        const double now = player.currentPosition();
        // Never going back from 0.6 rules out the 0.2 left behind; staying under 1.5 rules out the
        // 1.5 and the 1.8.
        QVERIFY2(now >= last && now < 1.5, qPrintable(QString::number(now)));
        last = now;
    }
    // In 0.6 s of real time, playback from 0.6 could reach 1.2. Asking for 0.8 leaves 0.4 s for
    // the seeks to settle, yet shows that it moves.
    QVERIFY2(last >= 0.8, qPrintable(QString::number(last)));
}

void TestGstMediaPlayer::positionZeroWithoutFileAndAfterStop()
{
    PatientPlayer player(kRealTime);
    QCOMPARE(player.currentPosition(), 0.0);
    QCOMPARE(player.duration(), 0.0);
    player.setFileName(files_->path(QStringLiteral("two.wav")));
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() >= 0.2, kEndTimeoutMs);
    player.stop();
    QCOMPARE(player.currentPosition(), 0.0);
    player.play();
    // Stopping gave up the place reached, so playback begins again below the 0.2 s passed before
    // it.
    QVERIFY(player.currentPosition() < 0.2);
    player.setFileName(QString());
    QCOMPARE(player.currentPosition(), 0.0);
    QCOMPARE(player.duration(), 0.0);
}

void TestGstMediaPlayer::stateIsToldAsItChanges_data()
{
    QTest::addColumn<QString>("sink");
    // `steps` are the calls to make, or the notices to wait for, and `told` is every notice in
    // order. A step that changes nothing for a listener adds no entry.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("told");
    const QString failing = QStringLiteral("identity error-after=10 ! fakesink sync=true");
    QTest::newRow("play, pause, play, stop") << kRealTime << QStringList{"play", "pause", "play", "stop"}
                                             << QStringList{"file one.wav", "Playing", "Paused", "Playing", "Stopped"};
    // Opening already leaves the player stopped as far as listeners know, so neither stop nor move
    // is told; only the play is.
    QTest::newRow("moved while stopped, then played")
        << kRealTime << QStringList{"stop", "move", "play"} << QStringList{"file one.wav", "Playing"};
    // Stopped is told before EndOfStream: whoever starts the next track from EndOfStream finds the
    // player already stopped.
    QTest::newRow("played to the end, and again")
        << kRealTime << QStringList{"play", "end", "play"}
        << QStringList{"file one.wav", "Playing", "Stopped", "EndOfStream", "Playing"};
    // At the end the pipeline idles playing: moved, it plays on.
    QTest::newRow("moved after the end") << kRealTime << QStringList{"play", "end", "move"}
                                         << QStringList{"file one.wav", "Playing", "Stopped", "EndOfStream", "Playing"};
    // The pause after the end is not told, but it counts: the move then starts nothing, unlike in
    // the row above.
    QTest::newRow("paused at the end, then moved")
        << kRealTime << QStringList{"play", "end", "pause", "move"}
        << QStringList{"file one.wav", "Playing", "Stopped", "EndOfStream"};
    // The file is told gone before the state: at Stopped, the player has no file name any more.
    QTest::newRow("closed while playing")
        << kRealTime << QStringList{"play", "close"} << QStringList{"file one.wav", "Playing", "file none", "Stopped"};
    // Opening the same name again is a full close and open, so "file none" comes between, and the
    // player does not go on playing by itself.
    QTest::newRow("opened again while playing")
        << kRealTime << QStringList{"play", "open"}
        << QStringList{"file one.wav", "Playing", "file none", "Stopped", "file one.wav"};
    // The error is told last, once the file is closed and the player stopped.
    QTest::newRow("failed while playing") << failing << QStringList{"play", "error"}
                                          << QStringList{"file one.wav", "Playing", "file none", "Stopped",
                                                         "PlaybackError"};
}

// What the desktop shows of the player follows these notices alone.
void TestGstMediaPlayer::stateIsToldAsItChanges()
{
    QFETCH(QString, sink);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, told);
    PatientPlayer player(sink);
    QStringList log;
    const QMetaEnum states = QMetaEnum::fromType<MediaPlayer::State>();
    connect(&player, &MediaPlayer::stateChanged, this,
            [&](MediaPlayer::State state) { log << states.valueToKey(int(state)); });
    // The name is read while the signal is being sent, so the player must already give the new one
    // at that moment.
    connect(&player, &MediaPlayer::fileChanged, this, [&] {
        log << QStringLiteral("file ")
                + (player.fileName().isEmpty() ? QStringLiteral("none") : QFileInfo(player.fileName()).fileName());
    });
    connect(&player, &MediaPlayer::EndOfStream, this, [&] { log << QStringLiteral("EndOfStream"); });
    connect(&player, &MediaPlayer::PlaybackError, this, [&] { log << QStringLiteral("PlaybackError"); });
    const QString file = files_->path(QStringLiteral("one.wav"));
    // Opened after the connections are made, so that the log begins with this file's own notice.
    player.setFileName(file);
    for (const QString& step : steps) {
        if (step == QLatin1String("play"))
            player.play();
        else if (step == QLatin1String("pause"))
            player.pause();
        else if (step == QLatin1String("stop"))
            player.stop();
        else if (step == QLatin1String("move"))
            player.setCurrentPosition(0.5);
        else if (step == QLatin1String("close"))
            player.setFileName(QString());
        else if (step == QLatin1String("open"))
            player.setFileName(file);
        else if (step == QLatin1String("end"))
            QTRY_VERIFY_WITH_TIMEOUT(log.contains(QLatin1String("EndOfStream")), kEndTimeoutMs);
        else
            QTRY_VERIFY_WITH_TIMEOUT(log.contains(QLatin1String("PlaybackError")), kEndTimeoutMs);
    }
    // There is no wait before this: the notices of the last step must have come by the time its
    // call returns.
    QCOMPARE(log, told);
}

void TestGstMediaPlayer::badFileThrowsAndNextFilePlays_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    const QString wav = files_->path(QStringLiteral("two.wav"));
    QTest::newRow("missing") << files_->path(QStringLiteral("missing.wav"))
                             << QStringLiteral("The file is not there: it may have been moved, renamed or deleted.");
    QTest::newRow("empty") << files_->bytes(QStringLiteral("empty.mp3"), {})
                           << QStringLiteral("it is empty, cut short, or not an MP3, WAV, AU, FLAC, Ogg or MP4 sound file.");
    QTest::newRow("random bytes") << files_->randomBytes(QStringLiteral("noise.mp3"), 8192)
                                  << QStringLiteral("it is empty, cut short, or not an MP3, WAV, AU, FLAC, Ogg or MP4 sound file.");
    // GStreamer words this one differently from run to run.
    QTest::newRow("truncated header") << files_->truncatedCopy(wav, QStringLiteral("cut.wav"), 30)
                                      << QString();
    // The name says MP3 but the content is a picture: it is recognised as a format, yet there is
    // nothing in it to play.
    QTest::newRow("picture") << files_->png(QStringLiteral("cover.mp3"))
                             << QStringLiteral("no audio stream");
}

void TestGstMediaPlayer::badFileThrowsAndNextFilePlays()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    PatientPlayer player(kAsFastAsPossible);
    QSignalSpy ends(&player, &MediaPlayer::EndOfStream);
    try {
        player.setFileName(file);
        QFAIL("setFileName accepted a bad file");
    } catch (const MediaPlayerError& error) {
        const QString message = error.message();
        // The message has to name the file and then say more: over three characters must follow
        // the name, so a bare path or a closing quote and full stop will not do.
        const int fileAt = message.indexOf(file);
        QVERIFY2(fileAt >= 0, qPrintable(message));
        QVERIFY2(message.mid(fileAt + file.size()).size() > 3, qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
    }
    // Nothing of the refused file is left open, and the same player then takes a good one and
    // plays it to its end.
    QCOMPARE(player.duration(), 0.0);

    player.setFileName(files_->path(QStringLiteral("one.wav")));
    player.play();
    QVERIFY(ends.wait(kEndTimeoutMs));
}

void TestGstMediaPlayer::errorWhilePlayingStopsFile()
{
    // identity fails the stream part-way, as a file going bad mid-play would.
    PatientPlayer player(QStringLiteral("identity error-after=10 ! fakesink sync=true"));
    QSignalSpy errors(&player, &MediaPlayer::PlaybackError);
    QSignalSpy ends(&player, &MediaPlayer::EndOfStream);
    const QString file = files_->path(QStringLiteral("two.wav"));
    player.setFileName(file);
    player.play();
    // The failure comes from the stream some time after play() returned, so it arrives as a
    // signal; there is no call left to throw from.
    QVERIFY(errors.wait(kEndTimeoutMs));
    QCOMPARE(errors.count(), 1);
    const QString message = errors.first().first().toString();
    QVERIFY2(message.contains(file), qPrintable(message));
    // The file is closed, so the position is back at 0, and the failure is not also told as an
    // end, which would send a playlist on.
    QCOMPARE(player.currentPosition(), 0.0);
    QCOMPARE(ends.count(), 0);

    // The player is not spoilt by the error: it opens another file and knows its length.
    player.setFileName(files_->path(QStringLiteral("one.wav")));
    QVERIFY(player.duration() > 0.9);
}

void TestGstMediaPlayer::refusedCallIsToldAndCloses_data()
{
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("closes");
    // The state change is carried as an int, since GstStateChange is not declared to Qt's type
    // system. Each row refuses the very step that its call makes the pipeline take.
    QTest::newRow("play") << int(GST_STATE_CHANGE_PAUSED_TO_PLAYING) << "" << "play" << true;
    QTest::newRow("pause") << int(GST_STATE_CHANGE_PLAYING_TO_PAUSED) << "play" << "pause" << true;
    // A refused rest falls back to NULL: the file stays, stopped.
    QTest::newRow("stop") << int(GST_STATE_CHANGE_PAUSED_TO_READY) << "play" << "stop" << false;
    QTest::newRow("move while stopped") << int(GST_STATE_CHANGE_READY_TO_PAUSED) << "stop" << "move" << true;
}

// The call returns at once; the refusal comes after it, once, as a playback error.
void TestGstMediaPlayer::refusedCallIsToldAndCloses()
{
    QFETCH(int, refusal);
    QFETCH(QString, before);
    QFETCH(QString, call);
    QFETCH(bool, closes);
    PatientPlayer player(QStringLiteral("refuseonce ! fakesink sync=true"));
    QSignalSpy errors(&player, &MediaPlayer::PlaybackError);
    const QString file = files_->path(QStringLiteral("two.wav"));
    player.setFileName(file);
    // The open has to be complete before the refusal is armed, or one of its own state changes
    // could use it up.
    QTRY_VERIFY(player.isOpened());
    if (before == QLatin1String("play"))
        player.play();
    else if (before == QLatin1String("stop"))
        player.stop();
    // Armed only now, with the player already in its `before` state, so that the first matching
    // change is the one made by the call under test.
    refuseNext(GstStateChange(refusal));
    if (call == QLatin1String("play"))
        player.play();
    else if (call == QLatin1String("pause"))
        player.pause();
    else if (call == QLatin1String("stop"))
        player.stop();
    else
        player.setCurrentPosition(1.0);
    if (closes) {
        QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, kEndTimeoutMs);
        // GStreamer's own wording of the refusal, taken from the bus.
        const QString message = errors.first().first().toString();
        QVERIFY2(message.contains(file) && message.contains(QLatin1String("state change failed")),
                 qPrintable(message));
        // A refused call closes the file, so name, length and position are all back to nothing and
        // it has to be opened again to play.
        QCOMPARE(player.fileName(), QString());
        QCOMPARE(player.duration(), 0.0);
        QCOMPARE(player.currentPosition(), 0.0);
        player.setFileName(file);
    } else {
        // The refusal is used up, which shows that stop() did run into it. Without this the row
        // would pass even if nothing had been refused.
        QTRY_VERIFY(!isRefusalArmed());
        QCOMPARE(player.fileName(), file);
    }
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() >= 0.2, kEndTimeoutMs);
    // Counted again after more playback: the refusal is told once and never a second time.
    QCOMPARE(errors.count(), closes ? 1 : 0);
}

// The next file neither hears of a refusal on the way out of the last one nor inherits its state.
void TestGstMediaPlayer::refusalOnTheWayOutStaysBehind()
{
    PatientPlayer player(QStringLiteral("refuseonce ! fakesink sync=true"));
    QSignalSpy errors(&player, &MediaPlayer::PlaybackError);
    QSignalSpy ends(&player, &MediaPlayer::EndOfStream);
    player.setFileName(files_->path(QStringLiteral("two.wav")));
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() >= 0.1, kEndTimeoutMs);
    // This is a step the pipeline takes when it leaves the file, so the refusal falls between the
    // two files, inside the next setFileName.
    refuseNext(GST_STATE_CHANGE_PAUSED_TO_READY);
    player.setFileName(files_->path(QStringLiteral("one.wav")));
    QVERIFY(player.duration() > 0.9);
    player.play();
    QVERIFY(ends.wait(kEndTimeoutMs));
    // The refusal belonged to the file left behind; told now, it would be blamed on one.wav.
    QCOMPARE(errors.count(), 0);
}

// A stream that cannot move refuses the move, and playback goes on.
void TestGstMediaPlayer::refusedMoveKeepsPlaying()
{
    PatientPlayer player(QStringLiteral("noseek ! fakesink sync=true"));
    player.setFileName(files_->path(QStringLiteral("two.wav")));
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() >= 0.2, kEndTimeoutMs);
    player.setCurrentPosition(1.5);
    // Refused, the place asked for is given up and the real one told again.
    QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() < 1.0, kEndTimeoutMs);
    // Below 1.0, the reading is not the 1.5 asked for. The next wait then sees it grow by 0.2 s,
    // so playback was not halted by the refusal.
    const double held = player.currentPosition();
    QVERIFY2(held < 1.0, qPrintable(QString::number(held)));
    QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() >= held + 0.2, kEndTimeoutMs);
}

void TestGstMediaPlayer::specialFileRefusedUnopened_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe") << QStringLiteral("pipe");
    QTest::newRow("link to a pipe") << QStringLiteral("link");
    QTest::newRow("device") << QStringLiteral("device");
    QTest::newRow("socket") << QStringLiteral("socket");
}

void TestGstMediaPlayer::specialFileRefusedUnopened()
{
    QFETCH(QString, kind);
    // The kind is part of the name, because mkfifo and bind both fail on a path that is already
    // there.
    const QString fifo = files_->path(QStringLiteral("%1-special.mp3").arg(kind));
    const QByteArray fifoBytes = QFile::encodeName(fifo);
    QString file = fifo;
    if (kind == QLatin1String("pipe") || kind == QLatin1String("link"))
        QCOMPARE(::mkfifo(fifoBytes.constData(), 0600), 0);
    if (kind == QLatin1String("link")) {
        file = files_->path(QStringLiteral("link.mp3"));
        QVERIFY(QFile::link(fifo, file));
    } else if (kind == QLatin1String("device")) {
        // This device gives zeros without end, so reading it through would never finish.
        file = QStringLiteral("/dev/zero");
    } else if (kind == QLatin1String("socket")) {
        // Closing the socket does not remove its file: what the player meets at this path is a
        // socket nobody listens on.
        const int socket = bindSocket(fifoBytes);
        QVERIFY(socket >= 0);
        ::close(socket);
    }
    PatientPlayer player(kAsFastAsPossible);
    // If the player did open the pipe, it would wait for a writer without end. After 10 s the
    // watchdog lets it go, and finish() then tells that it had to, so the test fails instead of
    // hanging.
    Watchdog watchdog(std::chrono::seconds(10), [fifoBytes] { unblockPipeReader(fifoBytes); });
    try {
        player.setFileName(file);
        QFAIL("a special file was accepted");
    } catch (const MediaPlayerError& error) {
        QVERIFY2(error.message().contains(file), qPrintable(error.message()));
        QVERIFY2(error.message().contains(QLatin1String("not a regular file")), qPrintable(error.message()));
    }
    QVERIFY2(!watchdog.finish(), "the pipe was opened");
    QCOMPARE(player.duration(), 0.0);
    QSignalSpy ends(&player, &MediaPlayer::EndOfStream);
    player.setFileName(files_->path(QStringLiteral("one.wav")));
    player.play();
    QVERIFY(ends.wait(kEndTimeoutMs));
}

// The name is not cut at the NUL: the file before it is not the one asked for.
void TestGstMediaPlayer::nameWithNulRefused()
{
    const QString good = files_->path(QStringLiteral("one.wav"));
    // A C function given this name would stop at the NUL and find one.wav, which exists and plays.
    const QString name = good + QChar::Null + QStringLiteral("/etc/shadow");
    PatientPlayer player(kAsFastAsPossible);
    try {
        player.setFileName(name);
        QFAIL("a name with NUL was accepted");
    } catch (const MediaPlayerError& error) {
        // The message writes the NUL as a backslash and a zero, so the user sees the whole name
        // that was given.
        QVERIFY2(error.message().contains(good + QStringLiteral("\\0/etc/shadow")), qPrintable(error.message()));
        QVERIFY2(error.message().contains(QLatin1String("NUL")), qPrintable(error.message()));
    }
    QCOMPARE(player.duration(), 0.0);
    QCOMPARE(player.currentPosition(), 0.0);
}

// The stuck pipeline cannot close while its reading thread is held: the
// open waits for it away from the caller, and the next file plays on a fresh
// pipeline while the stuck one is let go on a thread of its own.
void TestGstMediaPlayer::stalledOpenIsLetGo()
{
    GstMediaPlayer player(QStringLiteral("stallonce ! fakesink sync=false"));
    // Set on the pipeline that is about to stall, to see further down that the fresh one takes it
    // over.
    player.setVolume(-1000);
    armStall();
    // Should a call wait for the stalled thread, this frees it after 30 s; finish() then reports
    // it below.
    Watchdog watchdog(std::chrono::seconds(30), releaseStall);
    const QString stalled = files_->path(QStringLiteral("two.wav"));
    player.setFileName(stalled);
    player.play();
    // The calls have returned although nothing is open. The player tells what was asked of it, the
    // file and Playing, while isOpened() and the position tell how far it got.
    QCOMPARE(player.fileName(), stalled);
    QCOMPARE(player.state(), MediaPlayer::State::Playing);
    QTRY_VERIFY(isStalled());
    QVERIFY(!player.isOpened());
    QCOMPARE(player.currentPosition(), 0.0);

    QSignalSpy ends(&player, &MediaPlayer::EndOfStream);
    player.setFileName(files_->path(QStringLiteral("one.wav")));
    // Polled, since a plain GstMediaPlayer opens in the background and has no length yet when
    // setFileName returns.
    QTRY_VERIFY(player.duration() > 0.9);
    QCOMPARE(player.volume(), -1000);
    player.play();
    QVERIFY(ends.wait(kEndTimeoutMs));
    QVERIFY2(!watchdog.finish(), "closing waited for the stalled thread");
    // The stall must still be on here, or the second file might have played only because the first
    // was freed.
    QVERIFY2(isStalled(), "the stalled read was released before the next file played");

    // Released, the abandoned pipeline closes on its own thread.
    releaseStall();
    QVERIFY(waitUntilUnstalled(std::chrono::seconds(10)));
}

void TestGstMediaPlayer::stalledReadHoldsNoCall_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("released, the file plays") << QStringLiteral("release");
    QTest::newRow("another file first") << QStringLiteral("another");
}

// A track on a share whose reads hang: no call waits for it. Released, it
// plays; another file given first plays instead, and the stuck one's answer is dropped.
void TestGstMediaPlayer::stalledReadHoldsNoCall()
{
    QFETCH(QString, then);
    // The mount shows the folder of one.wav under another path, where reads can be held. Where it
    // cannot be set up, the test is skipped, not failed.
    StallingMount mount(QFileInfo(files_->path(QStringLiteral("one.wav"))).absolutePath());
    if (!mount.failure().isEmpty())
        QSKIP(qPrintable(mount.failure()));
    GstMediaPlayer player(kRealTime);
    QSignalSpy ends(&player, &MediaPlayer::EndOfStream);
    QSignalSpy refusals(&player, &GstMediaPlayer::openRefused);
    const QString stalled = mount.pathOf(QStringLiteral("one.wav"));
    // Stalled before the file is named, so the open itself is what hangs.
    mount.stall();
    Watchdog watchdog(std::chrono::seconds(20), [&mount] { mount.release(); });
    player.setFileName(stalled);
    player.play();
    player.setVolume(-500);
    QCOMPARE(player.state(), MediaPlayer::State::Playing);
    QCOMPARE(player.duration(), 0.0);
    QCOMPARE(player.currentPosition(), 0.0);
    // Makes sure that a read is really held; until then the open might merely be slow to begin.
    QTRY_VERIFY(mount.heldReads() > 0);
    QVERIFY(!player.isOpened());
    if (then == QLatin1String("another")) {
        // Taken by its ordinary path, not through the mount, so its reads are not held.
        const QString other = files_->path(QStringLiteral("two.wav"));
        player.setFileName(other);
        player.play();
        QVERIFY(ends.wait(kEndTimeoutMs));
        QCOMPARE(player.fileName(), other);
        // 2 s is the length of two.wav. The stuck file lasts 1 s, so its length cannot be mistaken
        // for this one.
        QVERIFY2(qAbs(player.duration() - 2.0) < 0.05, qPrintable(QString::number(player.duration())));
    }
    // Asked before the deliberate release below, so that only a release made by the watchdog
    // counts as a failure.
    QVERIFY2(!watchdog.finish(), "a call waited for the stalled read");
    mount.release();
    if (then == QLatin1String("release")) {
        QTRY_VERIFY_WITH_TIMEOUT(player.isOpened(), kEndTimeoutMs);
        QVERIFY2(qAbs(player.duration() - 1.0) < 0.05, qPrintable(QString::number(player.duration())));
        QVERIFY(ends.wait(kEndTimeoutMs));
        QCOMPARE(player.fileName(), stalled);
    } else {
        // Time for the freed open to answer. That late answer must not change the name, tell a
        // refusal or bring a second end.
        QTest::qWait(300);
        QCOMPARE(player.fileName(), files_->path(QStringLiteral("two.wav")));
    }
    QCOMPARE(ends.count(), 1);
    QCOMPARE(refusals.count(), 0);
    // The volume was set while the open hung, and holds in both rows.
    QCOMPARE(player.volume(), -500);
}

void TestGstMediaPlayer::stallWhilePlayingHoldsNoCall_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("stopped") << QStringLiteral("stop");
    QTest::newRow("another file") << QStringLiteral("another");
}

// A share that hangs mid-track holds playbin's reading thread, and with it the
// pipeline's way to READY: the change is given up in bounded time, the stuck
// pipeline let go, and the next file plays on a fresh one.
void TestGstMediaPlayer::stallWhilePlayingHoldsNoCall()
{
    QFETCH(QString, then);
    // Long enough that reading goes on while it plays.
    files_->sineWav(QStringLiteral("thirty.wav"), 30);
    StallingMount mount(QFileInfo(files_->path(QStringLiteral("thirty.wav"))).absolutePath());
    if (!mount.failure().isEmpty())
        QSKIP(qPrintable(mount.failure()));
    GstMediaPlayer player(kRealTime);
    QSignalSpy ends(&player, &MediaPlayer::EndOfStream);
    player.setFileName(mount.pathOf(QStringLiteral("thirty.wav")));
    player.play();
    // The file must really be playing through the mount first; stalled any earlier, this would be
    // the hung open of the test above.
    QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() > 0.3, kEndTimeoutMs);
    mount.stall();
    Watchdog watchdog(std::chrono::seconds(20), [&mount] { mount.release(); });
    // From here the reading thread is stuck, and the calls that follow meet it on their way.
    QTRY_VERIFY_WITH_TIMEOUT(mount.heldReads() > 0, kEndTimeoutMs);
    if (then == QLatin1String("stop"))
        player.stop();
    const QString other = files_->path(QStringLiteral("one.wav"));
    player.setFileName(other);
    player.play();
    QVERIFY(ends.wait(kEndTimeoutMs));
    QCOMPARE(player.fileName(), other);
    QVERIFY2(!watchdog.finish(), "a call waited for the stalled read");
    // Still held at this point, so the next file did not owe its playback to the stall ending by
    // itself.
    QVERIFY2(mount.heldReads() > 0, "the stalled read was released before the next file played");
    mount.release();
}

void TestGstMediaPlayer::waveWithAZeroedTailOpensAtOnce_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<qint64>("fileBytes");
    QTest::addColumn<double>("length");
    // 8000 unsigned 8-bit samples at their midpoint: a second of silence at 8000 Hz.
    const QByteArray second(8000, '\x80');
    QTest::newRow("1 GB of zeros after a second")
        << waveFile(unsigned8MonoFormat(8000) + riffChunk("data", second)) << (qint64(1) << 30) << 1.0;
    // Written as a stream whose writer never came back to fill in the sizes:
    // what follows the header is audio as far as wavparse takes it (2 GiB).
    QByteArray unsized = waveFile(unsigned8MonoFormat(8000) + riffChunk("data", second));
    // A chunk's size follows its four-letter name: at byte 4 for RIFF, and 4 bytes after "data"
    // for the data chunk.
    qToLittleEndian<quint32>(0xFFFFFFFFu, unsized.data() + 4);
    qToLittleEndian<quint32>(0xFFFFFFFFu, unsized.data() + unsized.indexOf("data") + 4);
    // 2^31 bytes at 8000 a second last 268435.456 s, whatever the 5 GiB on the disk would add.
    QTest::newRow("5 GB, RIFF and data sizes 0xFFFFFFFF")
        << unsized << (qint64(5) << 30) << double(qint64(1) << 31) / 8000;
}

// Sparse files: the zeros cost nothing on the disk, but wavparse would walk them before playing.
void TestGstMediaPlayer::waveWithAZeroedTailOpensAtOnce()
{
    QFETCH(QByteArray, header);
    QFETCH(qint64, fileBytes);
    QFETCH(double, length);
    const QString path = files_->bytes(QStringLiteral("zeroed-tail.wav"), header);
    // Grows the file to its full size behind the header; the new part reads as zeros.
    QVERIFY(QFile::resize(path, fileBytes));
    GstMediaPlayer player(kAsFastAsPossible);
    player.setFileName(path);
    QTRY_VERIFY_WITH_TIMEOUT(player.isOpened(), 10000);
    QVERIFY2(qAbs(player.duration() - length) < 0.01, qPrintable(QString::number(player.duration())));
    // Half a second before the end, so even the row of some 268435 s reaches its end within the
    // timeout.
    player.setCurrentPosition(length - 0.5);
    QSignalSpy ends(&player, &MediaPlayer::EndOfStream);
    player.play();
    QVERIFY(ends.wait(kEndTimeoutMs));
    // The next row writes under the same name, and nothing of that apparent size should be left in
    // the folder.
    QVERIFY(QFile::remove(path));
}

void TestGstMediaPlayer::openedFileIsThePlayedFile_data()
{
    QTest::addColumn<QString>("swap");
    QTest::addColumn<bool>("stopped");
    QTest::newRow("renamed over by a longer file") << QStringLiteral("rename") << false;
    QTest::newRow("replaced by a pipe") << QStringLiteral("fifo") << false;
    // Stopped, the file was let go: Play opens what the name leads to now, and shows its length.
    QTest::newRow("renamed over while stopped") << QStringLiteral("rename") << true;
}

// Once open, the name may lead elsewhere: what plays, and the length shown,
// are those of the file that was checked.
void TestGstMediaPlayer::openedFileIsThePlayedFile()
{
    QFETCH(QString, swap);
    QFETCH(bool, stopped);
    // Both row values go into the name, as in swapped-rename-0.wav, because each row leaves its
    // swapped file behind.
    const QString path = files_->path(QStringLiteral("swapped-%1-%2.wav").arg(swap).arg(stopped));
    QVERIFY(QFile::copy(files_->path(QStringLiteral("one.wav")), path));
    PatientPlayer player(kAsFastAsPossible);
    player.setFileName(path);
    const double opened = player.duration();
    QVERIFY(opened > 0.9 && opened < 1.1);
    if (stopped) {
        player.play();
        player.stop();
        // Polled, as the file may be let go a little after stop() returns. The count is taken
        // before the swap, while the name still leads to the file that was open.
        QTRY_COMPARE(descriptorsOn(path), 0);
    }
    // Removing the name does not end the file while the player holds it open: its bytes can still
    // be read. What is put at the path next is a different file.
    QVERIFY(QFile::remove(path));
    if (swap == QLatin1String("rename"))
        QVERIFY(QFile::copy(files_->path(QStringLiteral("two.wav")), path));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // Guards the row with the pipe: an open by name would block there, waiting for a writer.
    Watchdog watchdog(std::chrono::seconds(10), [path] { unblockPipeReader(QFile::encodeName(path)); });
    QSignalSpy ends(&player, &MediaPlayer::EndOfStream);
    QSignalSpy errors(&player, &MediaPlayer::PlaybackError);
    player.play();
    QVERIFY(ends.wait(kEndTimeoutMs));
    QVERIFY2(!watchdog.finish(), "the pipe was opened");
    // Not stopped, the player still holds the one-second file. Stopped, it opens the name again
    // and finds the copy of two.wav, which lasts 2 s.
    const double heard = stopped ? 2.0 : opened;
    QVERIFY2(qAbs(player.duration() - heard) < 0.05, qPrintable(QString::number(player.duration())));
    QVERIFY2(qAbs(player.currentPosition() - heard) < 0.1, qPrintable(QString::number(player.currentPosition())));
    QCOMPARE(errors.count(), 0);
}

// With no sound server and no device, nothing plays over silence: the file is
// closed and the user told, once for each file played.
void TestGstMediaPlayer::noSoundOutputIsToldOncePerFile()
{
    if (QFile::exists(QStringLiteral("/dev/snd")))
        QSKIP("this machine has a sound device");
    // Points PulseAudio's clients at a socket that does not exist, so no running server is found
    // while this variable lives.
    const ScopedVariable noServer("PULSE_SERVER", "unix:" + QFile::encodeName(files_->path(QStringLiteral("none"))));
    // Built without a sink description, unlike the other players here, so the player has to find a
    // sound output by itself.
    GstMediaPlayer player;
    QSignalSpy told(&player, &MediaPlayer::NoSoundOutput);
    QSignalSpy errors(&player, &MediaPlayer::PlaybackError);
    const QString file = files_->path(QStringLiteral("one.wav"));
    player.setFileName(file);
    player.play();
    QVERIFY(told.wait(kEndTimeoutMs));
    QVERIFY2(told.first().first().toString().contains(QStringLiteral("no sound output could be opened")),
             qPrintable(told.first().first().toString()));
    QCOMPARE(player.state(), MediaPlayer::State::Stopped);
    // The state alone is not enough: the pipeline's clock must not run on either with nothing to
    // hear.
    QVERIFY(!player.isClockRunning());
    QCOMPARE(player.fileName(), QString());

    player.setFileName(file);
    player.play();
    QVERIFY(told.wait(kEndTimeoutMs));
    // Told a second time because the file was opened and played again. It comes as its own signal,
    // so no PlaybackError goes with it.
    QCOMPARE(told.count(), 2);
    QCOMPARE(errors.count(), 0);
}

void TestGstMediaPlayer::staleMessagesStayBehind_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<int>("expectedEnds");
    // The control row: with nothing done in between, the waiting end does arrive. Without it, the
    // zeros below could come from an end that was never sent.
    QTest::newRow("kept open") << QStringLiteral("nothing") << 1;
    QTest::newRow("next file opened") << QStringLiteral("open") << 0;
    QTest::newRow("closed") << QStringLiteral("close") << 0;
    QTest::newRow("stopped") << QStringLiteral("stop") << 0;
}

void TestGstMediaPlayer::staleMessagesStayBehind()
{
    QFETCH(QString, then);
    QFETCH(int, expectedEnds);
    PatientPlayer player(kAsFastAsPossible);
    QSignalSpy ends(&player, &MediaPlayer::EndOfStream);
    player.setFileName(files_->path(QStringLiteral("one.wav")));
    player.play();
    // Without an event loop the end of stream waits on the bus.
    QThread::msleep(500);
    if (then == QLatin1String("open"))
        player.setFileName(files_->path(QStringLiteral("two.wav")));
    else if (then == QLatin1String("close"))
        player.setFileName(QString());
    else if (then == QLatin1String("stop"))
        player.stop();
    // Several rounds, so that what handling one event puts in the queue is taken as well.
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
    QCOMPARE(ends.count(), expectedEnds);
}

void TestGstMediaPlayer::fileIsLetGo_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("then");
    for (const QString& file : {QStringLiteral("two.wav"), QStringLiteral("two.mp3")}) {
        QTest::addRow("%s, closed", qPrintable(file)) << file << QStringLiteral("close");
        QTest::addRow("%s, then another file", qPrintable(file)) << file << QStringLiteral("open");
        QTest::addRow("%s, stopped", qPrintable(file)) << file << QStringLiteral("stop");
    }
}

// Once left, a file can be deleted or its drive unmounted: nothing of the player holds it open.
void TestGstMediaPlayer::fileIsLetGo()
{
    QFETCH(QString, file);
    QFETCH(QString, then);
    const QString path = files_->path(file);
    PatientPlayer player(kRealTime);
    player.setFileName(path);
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() >= 0.1, kEndTimeoutMs);
    // Shows that the count does find the file while it plays; a count that never saw it would make
    // the final 0 worthless.
    QVERIFY(descriptorsOn(path) > 0);
    if (then == QLatin1String("close"))
        player.setFileName(QString());
    else if (then == QLatin1String("open"))
        player.setFileName(files_->path(QStringLiteral("one.wav")));
    else
        player.stop();
    // Polled, because the call may return before the last descriptor is closed.
    QTRY_COMPARE(descriptorsOn(path), 0);
}

void TestGstMediaPlayer::openedAheadIsToldOnceNamed_data()
{
    QTest::addColumn<QString>("ahead");
    QTest::addColumn<QString>("named");
    // Tells whether the name comes at once or after half a second, when the open ahead should be
    // done.
    QTest::addColumn<bool>("prerolledFirst");
    QTest::addColumn<QString>("refusal");
    const QString one = files_->path(QStringLiteral("one.mp3"));
    const QString missing = files_->path(QStringLiteral("missing.mp3"));
    QTest::newRow("named while it opens") << one << one << false << QString();
    // `ahead` and `named` are the same here; only when they differ does the test also check that
    // the file opened ahead is let go.
    QTest::newRow("named once it has prerolled") << one << one << true << QString();
    QTest::newRow("another file named") << files_->path(QStringLiteral("two.mp3")) << one << true << QString();
    QTest::newRow("refused, then named") << missing << missing << true << QStringLiteral("The file is not there");
}

// A file opened ahead is, once named, what a file named without it would be:
// its open told once, with its name and its own length, and played to its end;
// another file named instead lets it go.
void TestGstMediaPlayer::openedAheadIsToldOnceNamed()
{
    QFETCH(QString, ahead);
    QFETCH(QString, named);
    QFETCH(bool, prerolledFirst);
    QFETCH(QString, refusal);
    PatientPlayer player(kAsFastAsPossible);
    QSignalSpy changes(&player, &MediaPlayer::fileChanged);
    QSignalSpy refusals(&player, &GstMediaPlayer::openRefused);
    player.openAhead(ahead);
    if (prerolledFirst) {
        // Only brings the open ahead further along: the outcome is the same either way.
        QTest::qWait(500);
        // Neither the open nor its refusal may show before the file is named: to the window,
        // nothing has happened yet.
        QCOMPARE(changes.count() + refusals.count(), 0);
    }
    try {
        // This is where a refusal met while opening ahead comes out, thrown like that of any file
        // and told once.
        player.setFileName(named);
        QVERIFY2(refusal.isEmpty(), "a missing file was opened");
    } catch (const MediaPlayerError& error) {
        QVERIFY2(!refusal.isEmpty(), qPrintable(error.message()));
        QVERIFY2(error.message().contains(named) && error.message().contains(refusal), qPrintable(error.message()));
        QCOMPARE(refusals.count(), 1);
        return;
    }
    // A single change for the whole affair: the open ahead must not add one of its own.
    QCOMPARE(changes.count(), 1);
    // Also tells the files apart in the third row, where the file opened ahead lasts 2 s and the
    // one named 1 s.
    QVERIFY2(qAbs(player.duration() - 1.0) < 0.05, qPrintable(QString::number(player.duration())));
    QSignalSpy ends(&player, &MediaPlayer::EndOfStream);
    player.play();
    QVERIFY(ends.wait(kEndTimeoutMs));
    QVERIFY2(qAbs(player.currentPosition() - 1.0) < 0.1, qPrintable(QString::number(player.currentPosition())));
    if (ahead != named)
        QTRY_COMPARE(descriptorsOn(ahead), 0);
    QCOMPARE(refusals.count(), 0);
}

// Nothing named it (the playlist refused the name it came from): nothing is
// told of it, and after a while nothing of the player holds the file.
void TestGstMediaPlayer::openedAheadNeverNamedIsLetGo()
{
    const QString path = files_->path(QStringLiteral("two.mp3"));
    PatientPlayer player(kAsFastAsPossible);
    QSignalSpy changes(&player, &MediaPlayer::fileChanged);
    player.openAhead(path);
    // Makes sure that the file was opened at all; otherwise the wait for 0 below would pass at
    // once.
    QTRY_VERIFY(descriptorsOn(path) > 0);
    QTRY_COMPARE_WITH_TIMEOUT(descriptorsOn(path), 0, kEndTimeoutMs);
    QCOMPARE(changes.count(), 0);
    // Letting the file go by itself leaves no trace: no file was told, and the player is as
    // stopped as before.
    QCOMPARE(player.state(), MediaPlayer::State::Stopped);
}

void TestGstMediaPlayer::outputLevels_data()
{
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("balance");
    QTest::addColumn<bool>("muteThenUnmute");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<double>("leftDb");
    QTest::addColumn<double>("rightDb");
    // Volume and balance count in hundredths of a decibel, so -2500 is -25 dB on both sides.
    QTest::newRow("volume -2500") << -2500 << 0 << false << false << -25.0 << -25.0;
    // A negative balance turns down the right side and a positive one the left; the other side
    // keeps its level.
    QTest::newRow("balance -5000") << 0 << -5000 << false << false << 0.0 << -50.0;
    QTest::newRow("balance 2000") << 0 << 2000 << false << false << -20.0 << 0.0;
    // Volume and balance add up: the right side gets -10 - 30 = -40 dB, the left only the -10 of
    // the volume.
    QTest::newRow("unmute keeps volume and balance") << -1000 << -3000 << true << false << -10.0 << -40.0;
    QTest::newRow("mute") << 0 << 0 << false << true << 0.0 << 0.0;
}

void TestGstMediaPlayer::outputLevels()
{
    QFETCH(int, volume);
    QFETCH(int, balance);
    QFETCH(bool, muteThenUnmute);
    QFETCH(bool, silent);
    QFETCH(double, leftDb);
    QFETCH(double, rightDb);
    const QString file = files_->path(QStringLiteral("one.wav"));
    startSink();
    if (QTest::currentTestFailed())
        return;
    PatientPlayer player(pulse_->pulsesinkDescription());
    // Played before any setting is changed, since the reference has to be heard at full volume and
    // in the centre.
    hearReference(player);
    if (QTest::currentTestFailed())
        return;

    // Set with no file open: the settings must carry over to the file.
    player.setFileName(QString());
    QCOMPARE(player.volume(), 0);
    player.setVolume(volume);
    player.setBalance(balance);
    // Ends in setMute(false) just below for the unmute row, whose levels must come back as they
    // were set.
    if (muteThenUnmute)
        player.setMute(true);
    player.setMute(silent);
    // Muting must not show as a volume of 0 or of silence: the volume reads back as it was set.
    QCOMPARE(player.volume(), volume);
    QCOMPARE(player.mute(), silent);
    const ChannelLevels levels = recordPlayback(player, *pulse_, file);

    if (silent) {
        // No comparison here: under -90 dB, whatever the reference was, nothing is heard.
        QVERIFY2(levels.left < -90 && levels.right < -90, qPrintable(QString::number(levels.left)));
        return;
    }
    compareWithReference(levels, leftDb, rightDb);
}

void TestGstMediaPlayer::startSink()
{
    // The first caller starts the server and later ones find it running, so the rows do not each
    // pay for a start.
    if (pulse_)
        return;
    pulse_ = std::make_unique<PulseNullSink>();
    const QString failure = pulse_->start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// The stereo sine at full volume and the centre, heard once per run.
void TestGstMediaPlayer::hearReference(GstMediaPlayer& player)
{
    if (referenceLevels_)
        return;
    referenceLevels_ = recordPlayback(player, *pulse_, files_->path(QStringLiteral("one.wav")));
    // Both sides have to be clearly heard. Near-silence taken as the reference would make the
    // differences from it meaningless.
    QVERIFY2(referenceLevels_->left > -20 && referenceLevels_->right > -20,
             qPrintable(QString::number(referenceLevels_->left)));
}

void TestGstMediaPlayer::compareWithReference(const ChannelLevels& levels, double leftDb, double rightDb)
{
    // Only the change from the reference counts, so the loudness of the test tone itself does not
    // matter. With a reference of -3 dB, a volume of -2500 has to be heard between -29 and -27 dB.
    const double leftChange = levels.left - referenceLevels_->left;
    const double rightChange = levels.right - referenceLevels_->right;
    QVERIFY2(qAbs(leftChange - leftDb) < 1.0, qPrintable(QString::number(leftChange)));
    QVERIFY2(qAbs(rightChange - rightDb) < 1.0, qPrintable(QString::number(rightChange)));
}

// Mono files are spread to both sides and balanced; a balance moved while a
// file is open (prerolled, then played from the start) reaches what is heard.
void TestGstMediaPlayer::balanceOfOpenFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("balanceAtOpen");
    QTest::addColumn<int>("balanceThen");
    QTest::addColumn<double>("leftDb");
    QTest::addColumn<double>("rightDb");
    QTest::newRow("mono, centre") << QStringLiteral("one-mono.mp3") << 0 << 0 << 0.0 << 0.0;
    QTest::newRow("mono, balance -5000") << QStringLiteral("one-mono.mp3") << 0 << -5000 << 0.0 << -50.0;
    QTest::newRow("mono, balance 2000 at open") << QStringLiteral("one-mono.mp3") << 2000 << 2000 << -20.0 << 0.0;
    // The balance at open is undone before the sound is heard, so both sides must be back at the
    // reference: no trace of the first setting may stay.
    QTest::newRow("mono, back to centre") << QStringLiteral("one-mono.mp3") << -5000 << 0 << 0.0 << 0.0;
    QTest::newRow("stereo, centre to -5000") << QStringLiteral("one.wav") << 0 << -5000 << 0.0 << -50.0;
    QTest::newRow("stereo, 2000 to centre") << QStringLiteral("one.wav") << 2000 << 0 << 0.0 << 0.0;
    QTest::newRow("stereo, 2000 to -3000") << QStringLiteral("one.wav") << 2000 << -3000 << 0.0 << -30.0;
}

void TestGstMediaPlayer::balanceOfOpenFile()
{
    QFETCH(QString, file);
    QFETCH(int, balanceAtOpen);
    QFETCH(int, balanceThen);
    QFETCH(double, leftDb);
    QFETCH(double, rightDb);
    startSink();
    if (QTest::currentTestFailed())
        return;
    PatientPlayer player(pulse_->pulsesinkDescription());
    hearReference(player);
    if (QTest::currentTestFailed())
        return;

    // Set before the file is opened, to be taken up by the open; the second setting then meets a
    // file already prerolled.
    player.setBalance(balanceAtOpen);
    player.setFileName(files_->path(file));
    player.setBalance(balanceThen);
    player.setCurrentPosition(0); // the prerolled buffer passes the balance again
    // Plays the file as it is, open and with its balance set. Opening it again would test only a
    // balance set beforehand.
    compareWithReference(recordOpenPlayback(player, *pulse_), leftDb, rightDb);
}

// Paused while the next track sits in the output's buffer, unheard, the join
// waits: the player goes on naming the track heard until play() resumes it.
void TestGstMediaPlayer::pauseBeforeTheJoinHoldsIt()
{
    // The queue stands for a sound server's buffer: the next track reaches
    // the output 0.3 s before it is heard.
    GstMediaPlayer player(QStringLiteral("queue max-size-time=300000000 ! ") + kRealTime);
    const QString first = files_->path(QStringLiteral("two.wav"));
    const QString next = files_->path(QStringLiteral("one.wav"));
    // The player asks for the track to join on and takes the answer inside this handler. Without
    // an answer there would be no join to hold.
    connect(&player, &MediaPlayer::nextFileWanted, &player, [&] { player.setNextFileName(next); });
    QSignalSpy ends(&player, &MediaPlayer::EndOfStream);
    player.setFileName(first);
    player.play();
    // 0.2 s before the end of two.wav. With 0.3 s held in the queue, the next track's first data
    // left the decoder at about 1.7 s and is already in there.
    QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() > 1.8, kEndTimeoutMs);
    player.pause();
    // Longer than the 0.2 s left of the track, so a join that ignored the pause would have been
    // told by now.
    QTest::qWait(600);
    QCOMPARE(ends.count(), 0);
    QCOMPARE(player.fileName(), first);
    QCOMPARE(player.state(), MediaPlayer::State::Paused);
    player.play();
    // The first end is the join: the name changes and the player is Playing, not Stopped. The
    // second end is that of the next track.
    QVERIFY(ends.wait(kEndTimeoutMs));
    QCOMPARE(player.fileName(), next);
    QCOMPARE(player.state(), MediaPlayer::State::Playing);
    QVERIFY(ends.wait(kEndTimeoutMs));
    QCOMPARE(ends.count(), 2);
}

void TestGstMediaPlayer::pauseAfterTheJoinHoldsItsEnd_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("played again") << QStringLiteral("play");
    QTest::newRow("stopped, then played") << QStringLiteral("stop");
    QTest::newRow("another file played") << QStringLiteral("open");
}

// Paused once the engine has joined but before the window has taken the
// join, the next track is the open one, and its end waits for play(): a stop
// or another file drops it.
void TestGstMediaPlayer::pauseAfterTheJoinHoldsItsEnd()
{
    QFETCH(QString, then);
    GstMediaPlayer player(kRealTime);
    const QString first = files_->path(QStringLiteral("one.wav"));
    const QString next = files_->path(QStringLiteral("two.wav"));
    connect(&player, &MediaPlayer::nextFileWanted, &player, [&] { player.setNextFileName(next); });
    QSignalSpy ends(&player, &MediaPlayer::EndOfStream);
    player.setFileName(first);
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() > 0.5, kEndTimeoutMs);
    // The window's thread takes no event from here: the engine joins past
    // the first track's end and its report waits behind the pause.
    QElapsedTimer clock;
    clock.start();
    // Polls the position without running the event loop. The time limit keeps a stream that does
    // not move from looping for ever.
    while (player.currentPosition() < 0.95 && clock.elapsed() < kEndTimeoutMs)
        QThread::msleep(10);
    // Only some 0.05 s of the first track is left, so this goes well past the join while its
    // report cannot be handled.
    QThread::msleep(1000);
    player.pause();
    // Taken while paused, the join names the next track; none taken means
    // the engine was still short of it, and the race was not run.
    QTRY_VERIFY2_WITH_TIMEOUT(player.fileName() == next, "the engine had not joined by the pause", 2000);
    // The open file is now two.wav: its 2 s are told, not the 1 s of the track that began.
    QVERIFY(player.duration() > 1.5);
    QTest::qWait(300);
    // The name has changed, but the end of the first track is kept back for as long as the pause
    // lasts.
    QCOMPARE(ends.count(), 0);
    QCOMPARE(player.state(), MediaPlayer::State::Paused);
    const double held = player.currentPosition();
    QTest::qWait(300);
    QCOMPARE(player.currentPosition(), held);

    if (then == QLatin1String("play")) {
        player.play();
        // The end kept back is told inside play() itself, with no event loop run in between.
        QCOMPARE(ends.count(), 1);
        QCOMPARE(player.fileName(), next);
        QCOMPARE(player.state(), MediaPlayer::State::Playing);
        QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() > held + 0.2, kEndTimeoutMs);
        QVERIFY(ends.wait(kEndTimeoutMs));
        // Two in all: the one kept back and the next track's own, so the join is not told twice.
        QCOMPARE(ends.count(), 2);
        return;
    }
    if (then == QLatin1String("stop"))
        player.stop();
    else
        player.setFileName(first);
    player.play();
    // Shorter than either file, so an end told in this time could only be the one that should have
    // been dropped.
    QTest::qWait(300);
    QCOMPARE(ends.count(), 0);
}

void TestGstMediaPlayer::firstPlayAfterARestIsHeardAtOnce_data()
{
    QTest::addColumn<bool>("playedAtOpen");
    QTest::addColumn<double>("restingAt");
    QTest::newRow("paused as it opened") << true << 0.0;
    QTest::newRow("opened, not played") << false << 0.0;
    QTest::newRow("opened, moved to 0.5 s") << false << 0.5;
}

// A file that has rested paused since it opened (paused as it was played, or
// never played) sounds as soon as play() comes, from where it rests, however
// long it rested.
void TestGstMediaPlayer::firstPlayAfterARestIsHeardAtOnce()
{
    QFETCH(bool, playedAtOpen);
    QFETCH(double, restingAt);
    // Long enough to stand out: the check at the end allows a third of this as silence, 0.5 s.
    constexpr int kRestMs = 1500;
    startSink();
    if (QTest::currentTestFailed())
        return;
    // The tone's length is given in tenths of a second, so 20 makes the 2 s that the last check
    // counts on.
    const QString file = toneWav(*files_, QStringLiteral("tone-two.wav"), 20);
    GstMediaPlayer player(pulse_->pulsesinkDescription());
    QSignalSpy ends(&player, &MediaPlayer::EndOfStream);
    player.setFileName(file);
    if (playedAtOpen) {
        // Both calls come straight after setFileName, without waiting for the open: the file comes
        // to rest paused before it has been heard.
        player.play();
        player.pause();
    }
    QTRY_VERIFY_WITH_TIMEOUT(player.isOpened(), kEndTimeoutMs);
    if (restingAt > 0)
        player.setCurrentPosition(restingAt);
    QTest::qWait(kRestMs);
    // Started right before play(), so that the silence at the head of the recording is the delay
    // of play() and not the rest before it.
    QVERIFY(pulse_->startRecording().isEmpty());
    player.play();
    // The result is kept and checked only after the recording has been stopped, since a failed
    // check would return here and leave it running.
    const bool ended = ends.wait(kEndTimeoutMs);
    QTest::qWait(200); // lets the recorder catch the tail
    const HeardTone heard = hearTone(pulse_->stopRecording());
    QVERIFY(ended);
    // heard.first is the sample at which sound begins: over the rate, it gives the seconds before
    // anything was heard.
    const double silenceFirst = double(heard.first) / PulseNullSink::kRate;
    QVERIFY2(silenceFirst < kRestMs / 3000.0, qPrintable(QString("%1 s of silence first").arg(silenceFirst)));
    const double heardSeconds = double(heard.soundSamples) / PulseNullSink::kRate;
    // Nothing may be lost or repeated: resting at 0.5 s, the file has to sound for 1.5 s, within
    // 0.1 s.
    QVERIFY2(qAbs(heardSeconds - (2.0 - restingAt)) < 0.1, qPrintable(QString("%1 s heard").arg(heardSeconds)));
}

int main(int argc, char* argv[])
{
    // GStreamer is started before Qt Test runs anything, because initTestCase already registers
    // elements and encodes files with it.
    gst_init(&argc, &argv);
    QGuiApplication app(argc, argv);
    TestGstMediaPlayer test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_gst_media_player.moc"
