// Resume and Random go on to the next track without a gap: heard at a sound
// server's null sink, as a listener hears it, and seen in the window at the join.
#include "platform/forms/forms_text_box.h"
#include "support/audio_fixtures.h"
#include "support/heard_join.h"
#include "support/pulse_null_sink.h"
#include "support/real_player_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {
constexpr int kRate = PulseNullSink::kRate;
constexpr int kEndTimeoutMs = 30000;

int stopsIn(const QSignalSpy& states)
{
    return int(std::count_if(states.cbegin(), states.cend(), [](const QList<QVariant>& state) {
        return state.constFirst().value<MediaPlayer::State>() == MediaPlayer::State::Stopped;
    }));
}
} // namespace

class TestGapless : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void joinsWithoutAGap_data();
    void joinsWithoutAGap();
    void windowShowsTheNextTrackAtTheJoin();
    void pauseAfterTheJoinShowsAndPlaysTheSame();
    void levelsHoldAcrossTheJoin();
    void aNewStreamLosesNoneOfTheNextTrack_data();
    void aNewStreamLosesNoneOfTheNextTrack();
    void whatCannotJoinEndsAsBefore_data();
    void whatCannotJoinEndsAsBefore();
    void seekNearTheEndStaysInTheTrack();
    void aChangeInTheLastMomentEndsAsBefore_data();
    void aChangeInTheLastMomentEndsAsBefore();
    void nextEntryRemovedBeforeTheJoinIsNotHeard();

private:
    std::unique_ptr<RealPlayerWindow> window(const QStringList& entries);
    // Three tracks in Resume, played from the first until `position`, each
    // file opened noted, the mode set to None at the first end.
    std::unique_ptr<RealPlayerWindow> threeInResumeUntil(double position, QStringList& opened);

    std::unique_ptr<PulseNullSink> pulse_;
    std::unique_ptr<AudioFixtures> fixtures_;
    QString wavA_, wavB_, mp3A_, mp3B_;
    // Both halves of the tone as each encoder writes them.
    struct EncodedHalves {
        const char* format;
        QStringList files;
    };
    QList<EncodedHalves> encoded_;
    QStringList short_;
};

void TestGapless::initTestCase()
{
    pulse_ = std::make_unique<PulseNullSink>();
    const QString failure = pulse_->start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    fixtures_ = std::make_unique<AudioFixtures>();
    // 3 s each: the next track is handed over about a second before the end.
    wavA_ = toneWav(*fixtures_, "a.wav", 30);
    wavB_ = toneWav(*fixtures_, "b.wav", 30);
    mp3A_ = fixtures_->lameMp3("a.mp3", wavA_, {"-b", "192"});
    mp3B_ = fixtures_->lameMp3("b.mp3", wavB_, {"-b", "192"});
    using Encoder = AudioFixtures::Encoder;
    const struct {
        const char* format;
        Encoder encoder;
        const char* suffix;
    } encoders[] = {{"FLAC", Encoder::Flac, "flac"},
                    {"Vorbis", Encoder::OggEnc, "ogg"},
                    {"Opus (decoded at 48 kHz)", Encoder::OpusEnc, "opus"}};
    for (const auto& encoder : encoders) {
        const QString suffix = QString::fromLatin1(encoder.suffix);
        encoded_.append({encoder.format,
                         {fixtures_->encoded("a." + suffix, wavA_, encoder.encoder),
                          fixtures_->encoded("b." + suffix, wavB_, encoder.encoder)}});
    }
    // Short enough to be read to their end as they preroll or are handed over.
    for (const char* name : {"short-a.wav", "short-b.wav", "short-c.wav"})
        short_.append(toneWav(*fixtures_, name, 10));
}

void TestGapless::cleanupTestCase()
{
    pulse_.reset();
}

std::unique_ptr<RealPlayerWindow> TestGapless::window(const QStringList& entries)
{
    return std::make_unique<RealPlayerWindow>(pulse_->pulsesinkDescription(), entries);
}

std::unique_ptr<RealPlayerWindow> TestGapless::threeInResumeUntil(double position, QStringList& opened)
{
    const QString wavC = toneWav(*fixtures_, "c.wav", 10);
    auto w = window({wavA_, wavB_, wavC});
    w->form.OptRes->setChecked(true);
    RealPlayerWindow* shown = w.get();
    connect(&w->player, &MediaPlayer::fileChanged, this, [&opened, shown] { opened.append(shown->player.fileName()); });
    connect(&w->player, &MediaPlayer::EndOfStream, this, [shown] { shown->form.OptNON->setChecked(true); });
    w->form.List1->setCurrentRow(0);
    w->form.CmdPlay_Click();
    if (!QTest::qWaitFor([&] { return w->player.currentPosition() > position; }, kEndTimeoutMs))
        return nullptr;
    return w;
}

void TestGapless::joinsWithoutAGap_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("random");
    QTest::addColumn<int>("toneSamples");
    QTest::newRow("WAV, Resume") << QStringList{wavA_, wavB_} << false << 6 * kRate;
    QTest::newRow("WAV, Random") << QStringList{wavA_, wavB_} << true << 6 * kRate;
    // LAME's Info tag gives its delay and padding, which GStreamer trims.
    QTest::newRow("MP3 with LAME's Info tag, Resume") << QStringList{mp3A_, mp3B_} << false << 6 * kRate;
    QTest::newRow("MP3 with LAME's Info tag, Random") << QStringList{mp3A_, mp3B_} << true << 6 * kRate;
    // Each decoder trims its encoder's delay and padding as the file tells them.
    for (const EncodedHalves& halves : encoded_)
        QTest::newRow(qPrintable(QStringLiteral("%1, Resume").arg(halves.format))) << halves.files << false << 6 * kRate;
    // Decoded alike, whatever the container: one stream, one sample format.
    QTest::newRow("MP3, then WAV, Resume") << QStringList{mp3A_, wavB_} << false << 6 * kRate;
    QTest::newRow("FLAC, then Vorbis, then WAV, Resume")
        << QStringList{encoded_[0].files[0], encoded_[1].files[1], wavA_} << false << 9 * kRate;
    // Playbin asks for the next track as the first one prerolls.
    QTest::newRow("WAV of 1 s, Resume") << short_.mid(0, 2) << false << 2 * kRate;
    QTest::newRow("WAV of 1 s, Random") << short_.mid(0, 2) << true << 2 * kRate;
    // The second is read to its end as it is handed over, before the window names the third.
    QTest::newRow("three WAVs of 1 s, Resume") << short_ << false << 3 * kRate;
}

void TestGapless::joinsWithoutAGap()
{
    QFETCH(QStringList, files);
    QFETCH(bool, random);
    QFETCH(int, toneSamples);
    auto w = window(files);
    (random ? w->form.OptRND : w->form.OptRes)->setChecked(true);
    // Random picks the second entry once, at the first track's start; a pick
    // made again at the end would replay the first. After the second, None.
    w->platform.randomNumbers = {0.75f, 0.0f, 0.0f};
    QSignalSpy states(&w->player, &MediaPlayer::stateChanged);
    const std::optional<HeardTone> recorded = recordTracks(*w, *pulse_, int(files.size()));
    QVERIFY2(recorded, "recording failed, or playback did not end");
    const HeardTone& heard = *recorded;
    QVERIFY2(heard.longestSilentRun <= kRate / 1000,
             qPrintable(QString("a silence of %1 samples").arg(heard.longestSilentRun)));
    QVERIFY2(heard.largestStep < 2 * kToneStep,
             qPrintable(QString("a step of %1, %2 s into the sound")
                            .arg(heard.largestStep)
                            .arg(double(heard.largestStepAt) / kRate)));
    // Every track whole, its start too, to a few samples (the first sound found at each end).
    QVERIFY2(std::abs(heard.soundSamples - toneSamples) < kRate / 500,
             qPrintable(QString("%1 samples of tone").arg(heard.soundSamples)));
    // Joined: the player stopped only at the last track's end.
    QCOMPARE(stopsIn(states), 1);
    QCOMPARE(w->form.List1->currentRow(), files.size() - 1);
}

void TestGapless::windowShowsTheNextTrackAtTheJoin()
{
    auto w = window({wavA_, wavB_});
    w->form.OptRes->setChecked(true);
    QSignalSpy files(&w->player, &MediaPlayer::fileChanged);
    w->form.List1->setCurrentRow(0);
    const QString pauseCaption = w->form.CmdPause->text();
    w->form.CmdPlay_Click();
    QVERIFY(QTest::qWaitFor([&] { return w->player.fileName() == wavB_; }, kEndTimeoutMs));
    QCOMPARE(w->ends.size(), 1);
    QCOMPARE(w->form.List1->currentRow(), 1);
    QCOMPARE(w->form.Text1->text(), wavB_);
    QCOMPARE(w->form.CmdPause->text(), pauseCaption);
    QVERIFY(w->form.CmdPause->isEnabled());
    QCOMPARE(w->player.state(), MediaPlayer::State::Playing);
    QVERIFY2(w->player.currentPosition() < 0.5, qPrintable(QString::number(w->player.currentPosition())));
    QTest::qWait(300);
    w->form.Timer1_Timer();
    QCOMPARE(w->form.TxtTime->text(), QStringLiteral("0:0"));
    // The first track opened, then the second joined: one new file each.
    QCOMPARE(files.size(), 2);
    QVERIFY(QTest::qWaitFor([&] { return w->ends.size() == 2; }, kEndTimeoutMs));
}

// Paused after the engine joined but before the window took the join: the
// window goes on showing the first track, paused, until Resume goes on with
// the next, as it would at the end of any track. What is shown is compared,
// over a sink on the test's own clock: through the test's sound server the
// stream stalls while the window's thread is held, and no join comes.
void TestGapless::pauseAfterTheJoinShowsAndPlaysTheSame()
{
    auto w = std::make_unique<RealPlayerWindow>(QStringLiteral("fakesink sync=true"), QStringList{wavA_, wavB_});
    w->form.OptRes->setChecked(true);
    w->form.List1->setCurrentRow(0);
    const QString pauseCaption = w->form.CmdPause->text();
    w->form.CmdPlay_Click();
    QTRY_VERIFY_WITH_TIMEOUT(w->player.currentPosition() > 2.0, kEndTimeoutMs);
    // No event is taken from here until the pause: the engine joins meanwhile.
    QElapsedTimer clock;
    clock.start();
    while (w->player.currentPosition() < 2.95 && clock.elapsed() < kEndTimeoutMs)
        QThread::msleep(10);
    QThread::msleep(1000);
    w->form.CmdPause_Click();
    QTRY_VERIFY2_WITH_TIMEOUT(w->player.fileName() == wavB_, "the engine had not joined by the pause", 2000);
    QTest::qWait(300);
    QCOMPARE(w->ends.size(), 0);
    QCOMPARE(w->player.state(), MediaPlayer::State::Paused);
    QVERIFY(w->form.CmdPause->text() != pauseCaption);
    QCOMPARE(w->form.Text1->text(), wavA_);
    QCOMPARE(w->form.List1->currentRow(), 0);

    w->form.CmdPause_Click();
    QCOMPARE(w->ends.size(), 1);
    QCOMPARE(w->form.CmdPause->text(), pauseCaption);
    QCOMPARE(w->form.Text1->text(), wavB_);
    QCOMPARE(w->form.List1->currentRow(), 1);
    QCOMPARE(w->player.fileName(), wavB_);
    QCOMPARE(w->player.state(), MediaPlayer::State::Playing);
    const double resumedAt = w->player.currentPosition();
    QTRY_VERIFY_WITH_TIMEOUT(w->player.currentPosition() > resumedAt + 0.2, kEndTimeoutMs);
}

// The join plays on in the stream it has: no new stream starts at the sound
// server's own level, and the balance stays.
void TestGapless::levelsHoldAcrossTheJoin()
{
    auto w = window({wavA_, wavB_});
    w->form.OptRes->setChecked(true);
    w->player.setVolume(-1200); // a quarter of the amplitude
    const std::optional<HeardTone> recorded = recordTwoTracks(*w, *pulse_);
    QVERIFY2(recorded, "recording failed, or playback did not end");
    const HeardTone& heard = *recorded;
    const int second = 3 * kRate;
    const int before = heard.peakAfter(heard.first + second - kRate / 2, kRate / 2);
    const int after = heard.peakAfter(heard.first + second, kRate / 2);
    QVERIFY2(before > 3000 && before < 5000, qPrintable(QString::number(before)));
    QVERIFY2(std::abs(after - before) < before / 20,
             qPrintable(QString("peak %1 before the join, %2 after").arg(before).arg(after)));
}

void TestGapless::aNewStreamLosesNoneOfTheNextTrack_data()
{
    QTest::addColumn<QString>("next");
    QTest::newRow("another rate") << toneWav(*fixtures_, "rate-whole.wav", 30, 22050);
    QTest::newRow("another channel count") << toneWav(*fixtures_, "mono-whole.wav", 30, kRate, 1);
}

// A track that cannot join starts a stream of its own after a silence: both
// tracks are heard whole, to a few samples (the first sound found at each end).
void TestGapless::aNewStreamLosesNoneOfTheNextTrack()
{
    QFETCH(QString, next);
    auto w = window({wavA_, next});
    w->form.OptRes->setChecked(true);
    QSignalSpy states(&w->player, &MediaPlayer::stateChanged);
    const std::optional<HeardTone> recorded = recordTwoTracks(*w, *pulse_);
    QVERIFY2(recorded, "recording failed, or playback did not end");
    const int heardTone = recorded->soundSamples - recorded->longestSilentRun;
    QVERIFY2(std::abs(heardTone - 6 * kRate) < kRate / 500,
             qPrintable(QString("%1 samples of tone heard of %2, after a silence of %3")
                            .arg(heardTone)
                            .arg(6 * kRate)
                            .arg(recorded->longestSilentRun)));
    QCOMPARE(stopsIn(states), 2);
}

void TestGapless::whatCannotJoinEndsAsBefore_data()
{
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("nextPlays");
    QTest::newRow("another rate") << "22050" << true;
    QTest::newRow("another channel count") << "mono" << true;
    QTest::newRow("a next entry that is missing") << "missing" << false;
}

// The end comes as it always has (the player stopped), and the next entry is
// opened after it; none is lost or played twice.
void TestGapless::whatCannotJoinEndsAsBefore()
{
    QFETCH(QString, next);
    QFETCH(bool, nextPlays);
    QString nextFile;
    if (next == "22050")
        nextFile = toneWav(*fixtures_, "rate.wav", 10, 22050);
    else if (next == "mono")
        nextFile = toneWav(*fixtures_, "mono.wav", 10, kRate, 1);
    else
        nextFile = fixtures_->path("missing.wav");
    auto w = window({wavA_, nextFile});
    w->form.OptRes->setChecked(true);
    QSignalSpy states(&w->player, &MediaPlayer::stateChanged);
    connect(&w->player, &MediaPlayer::EndOfStream, this, [&] { w->form.OptNON->setChecked(true); });
    w->form.List1->setCurrentRow(0);
    w->form.CmdPlay_Click();
    QVERIFY(QTest::qWaitFor([&] { return w->ends.size() == 1; }, kEndTimeoutMs));
    QCOMPARE(w->form.List1->currentRow(), 1);
    QCOMPARE(w->form.Text1->text(), nextFile);
    if (nextPlays) {
        QVERIFY(QTest::qWaitFor([&] { return w->ends.size() == 2; }, kEndTimeoutMs));
    } else {
        QVERIFY(QTest::qWaitFor([&] { return w->player.fileName().isEmpty(); }, kEndTimeoutMs));
    }
    // Stopped at the first end, and again at the second's (or as it failed to open).
    QCOMPARE(stopsIn(states), 2);
}

// Once the next track is handed over, a seek in the track playing lands in
// that track, which then goes on to the next one.
void TestGapless::seekNearTheEndStaysInTheTrack()
{
    auto w = window({wavA_, wavB_});
    w->form.OptRes->setChecked(true);
    w->form.List1->setCurrentRow(0);
    w->form.CmdPlay_Click();
    QVERIFY(QTest::qWaitFor([&] { return w->player.currentPosition() > 2.6; }, kEndTimeoutMs));
    w->player.setCurrentPosition(1.0);
    QTest::qWait(700);
    QCOMPARE(w->player.fileName(), wavA_);
    const double position = w->player.currentPosition();
    QVERIFY2(position > 1.3 && position < 2.2, qPrintable(QString::number(position)));
    QVERIFY(QTest::qWaitFor([&] { return w->player.fileName() == wavB_; }, kEndTimeoutMs));
    QCOMPARE(w->ends.size(), 1);
}

void TestGapless::aChangeInTheLastMomentEndsAsBefore_data()
{
    QTest::addColumn<bool>("toNone");
    QTest::newRow("the mode set to None: the end stops") << true;
    QTest::newRow("another entry selected: Resume goes on after it") << false;
}

// Changed once the next track is on its way (its first data in the output),
// the track plays to its end and the window's sequence follows from there:
// the track handed over is never heard.
void TestGapless::aChangeInTheLastMomentEndsAsBefore()
{
    QFETCH(bool, toNone);
    QStringList opened;
    const auto w = threeInResumeUntil(2.75, opened);
    QVERIFY2(w, "the first track did not play to its last moment");
    const QString wavC = fixtures_->path("c.wav");
    if (toNone)
        w->form.OptNON->setChecked(true);
    else
        w->form.List1->setCurrentRow(1);
    QVERIFY(QTest::qWaitFor([&] { return w->ends.size() == (toNone ? 1 : 2); }, kEndTimeoutMs));
    QVERIFY2(!opened.contains(wavB_), qPrintable(opened.join(", ")));
    QCOMPARE(opened.last(), toNone ? wavA_ : wavC);
    QCOMPARE(w->player.state(), MediaPlayer::State::Stopped);
}

// The next entry selected and removed once it is handed over, before the join:
// it is never heard, and what plays after the end is what the window shows.
void TestGapless::nextEntryRemovedBeforeTheJoinIsNotHeard()
{
    QStringList opened;
    const auto w = threeInResumeUntil(2.8, opened);
    QVERIFY2(w, "the first track did not play to its last moment");
    w->form.List1->setCurrentRow(1);
    w->form.CmdRem_Click();
    QVERIFY(QTest::qWaitFor([&] { return w->ends.size() == 1; }, kEndTimeoutMs));
    QVERIFY2(!opened.contains(wavB_), qPrintable(opened.join(", ")));
    QCOMPARE(w->player.fileName(), w->form.Text1->text());
    QVERIFY(w->form.List1->currentItem());
    QCOMPARE(w->form.List1->currentItem()->text(), w->player.fileName());
}

int main(int argc, char* argv[])
{
    gst_init(&argc, &argv);
    QApplication app(argc, argv);
    TestGapless test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_gapless.moc"
