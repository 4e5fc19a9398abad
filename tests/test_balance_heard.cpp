// A balance change heard in the sound the null sink plays, not only once the
// output's buffer of sound balanced before it has played: while playing,
// after a pause, and along a drag that does not break the sound up.
#include "player/engine/gst_media_player.h"
#include "support/audio_fixtures.h"
#include "support/pulse_null_sink.h"

#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
constexpr int kTimeoutMs = 20000;
constexpr int kWindowFrames = PulseNullSink::kRate / 200; // 5 ms
constexpr int kFullLeft = -2000;                          // the right side 20 dB down

enum class Heard { Silent, Centred, Left, Between };

double windowDb(const qint16* frames, int channel)
{
    double sum = 0;
    for (int i = 0; i < kWindowFrames; ++i)
        sum += double(frames[2 * i + channel]) * frames[2 * i + channel];
    const double rms = std::sqrt(sum / kWindowFrames) / 32768.0;
    return rms > 0 ? 20 * std::log10(rms) : -200;
}

// The recording 5 ms at a time, by what the balance makes of the tone.
QList<Heard> heardWindows(const QByteArray& s16Stereo)
{
    QList<Heard> heard;
    const auto* frames = reinterpret_cast<const qint16*>(s16Stereo.constData());
    for (qsizetype at = 0; (at + kWindowFrames) * 4 <= s16Stereo.size(); at += kWindowFrames) {
        const double left = windowDb(frames + 2 * at, 0);
        const double right = windowDb(frames + 2 * at, 1);
        if (left < -60 && right < -60)
            heard << Heard::Silent;
        else if (std::abs(left - right) < 3)
            heard << Heard::Centred;
        else if (left - right > 15)
            heard << Heard::Left;
        else
            heard << Heard::Between;
    }
    return heard;
}

qsizetype countOf(const QList<Heard>& heard, Heard kind)
{
    return std::count(heard.cbegin(), heard.cend(), kind);
}

// Runs of silence inside the sound.
int breaksInTheSound(const QList<Heard>& heard)
{
    int breaks = 0;
    bool sounded = false;
    bool silentSince = false;
    for (const Heard window : heard) {
        if (window != Heard::Silent) {
            breaks += sounded && silentSince;
            sounded = true;
        }
        silentSince = window == Heard::Silent;
    }
    return breaks;
}
} // namespace

class TestBalanceHeard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void changeWhilePlayingIsHeardAtOnce();
    void changeWhilePausedIsHeardFromTheResume();
    void dragBreaksTheSoundAtMostTwice();

private:
    QByteArray recordFor(int ms);

    std::unique_ptr<AudioFixtures> files_;
    std::unique_ptr<PulseNullSink> pulse_;
    std::unique_ptr<GstMediaPlayer> player_;
};

void TestBalanceHeard::initTestCase()
{
    files_ = std::make_unique<AudioFixtures>();
    files_->sineWav(QStringLiteral("long.wav"), 30);
    pulse_ = std::make_unique<PulseNullSink>();
    const QString failure = pulse_->start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Each test starts a second into the tone, at the centre.
void TestBalanceHeard::init()
{
    player_ = std::make_unique<GstMediaPlayer>(pulse_->pulsesinkDescription());
    player_->setFileName(files_->path(QStringLiteral("long.wav")));
    player_->play();
    QTRY_VERIFY_WITH_TIMEOUT(player_->currentPosition() >= 1.0, kTimeoutMs);
    const QString failure = pulse_->startRecording();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestBalanceHeard::cleanup()
{
    player_.reset();
    pulse_->stopRecording();
}

QByteArray TestBalanceHeard::recordFor(int ms)
{
    QTest::qWait(ms);
    return pulse_->stopRecording();
}

// The output holds a quarter of a second balanced before the change: it is
// not heard after it. The volume, set on the sound server, marks the moment.
void TestBalanceHeard::changeWhilePlayingIsHeardAtOnce()
{
    const QList<Heard> before = heardWindows(recordFor(300));
    QVERIFY(countOf(before, Heard::Centred) > before.size() / 2);
    player_->setVolume(-600);
    player_->setBalance(kFullLeft);
    QByteArray recorded = recordFor(1500);
    const auto* frames = reinterpret_cast<const qint16*>(recorded.constData());
    const double loud = windowDb(frames, 0);
    qsizetype marked = 0;
    while ((marked + 1) * kWindowFrames * 4 <= recorded.size() && windowDb(frames + 2 * marked * kWindowFrames, 0) > loud - 3)
        ++marked;
    const QList<Heard> after = heardWindows(recorded.mid(marked * kWindowFrames * 4));
    // 100 ms, where the whole output's buffer would take 250.
    QVERIFY2(countOf(after, Heard::Centred) < 20, qPrintable(QString::number(countOf(after, Heard::Centred))));
    QVERIFY(countOf(after, Heard::Left) > after.size() / 2);
}

void TestBalanceHeard::changeWhilePausedIsHeardFromTheResume()
{
    player_->pause();
    QTest::qWait(300);
    player_->setBalance(kFullLeft);
    QTest::qWait(200);
    pulse_->stopRecording();
    QVERIFY(pulse_->startRecording().isEmpty());
    player_->play();
    const QList<Heard> heard = heardWindows(recordFor(1000));
    QCOMPARE(countOf(heard, Heard::Centred), 0);
    QVERIFY(countOf(heard, Heard::Left) > heard.size() / 2);
}

// A drag's changes, 15 ms apart: the first heard at once, the place it
// rests at once it rests, and the sound between not broken up.
void TestBalanceHeard::dragBreaksTheSoundAtMostTwice()
{
    for (int balance = -100; balance >= kFullLeft; balance -= 100) {
        player_->setBalance(balance);
        QTest::qWait(15);
    }
    const QList<Heard> heard = heardWindows(recordFor(1000));
    QVERIFY2(breaksInTheSound(heard) <= 2, qPrintable(QString::number(breaksInTheSound(heard))));
    const QList<Heard> end = heard.mid(heard.size() - 100);
    QCOMPARE(countOf(end, Heard::Left), end.size());
}

int main(int argc, char* argv[])
{
    gst_init(&argc, &argv);
    QCoreApplication app(argc, argv);
    TestBalanceHeard test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_balance_heard.moc"
