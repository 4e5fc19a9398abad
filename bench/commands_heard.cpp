// How soon each command is heard, against the volume the sound server
// applies at once: the real player plays a tone into the sound server named
// by PULSE_SERVER (sink SINK; bench/commands_heard.sh starts one), and with
// each command the volume goes down 6 dB in the same moment. The sink's
// monitor is recorded, and the time from the volume's step in the sound to
// the command's is printed. The recorder asks the sink for
// RECORDER_LATENCY_MS: at the tests' 20 ms the sink runs at that; above the
// player's own request it follows the player's stream, as a sound card does.
// Usage: commands_heard SINK RECORDER_LATENCY_MS [ROUNDS]
#include "player/engine/gst_media_player.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
constexpr int kRate = 44100;
constexpr int kWindowFrames = kRate / 200;
constexpr double kSilentDb = -70;
// The tone's level, and the quiet one it changes to (-20 dB).
constexpr double kQuietDrop = 20;
// The volume's step that marks a command's moment in the sound, in hundredths of a dB.
constexpr int kReferenceStep = 600;

struct Window {
    double left = kSilentDb;
    double right = kSilentDb;
};

double windowDb(const qint16* frames, int count, int channel)
{
    double sum = 0;
    for (int i = 0; i < count; ++i)
        sum += double(frames[2 * i + channel]) * frames[2 * i + channel];
    const double rms = std::sqrt(sum / count) / 32768.0;
    return rms > 0 ? std::max(20 * std::log10(rms), kSilentDb) : kSilentDb;
}

// The monitor's frames, and when each read of them arrived.
class Recorder {
public:
    Recorder(const QString& sink, int latencyMs)
    {
        process_.start(QStringLiteral("parecord"),
                       {QStringLiteral("--device=%1.monitor").arg(sink),
                        QStringLiteral("--latency-msec=%1").arg(latencyMs), QStringLiteral("--raw"),
                        QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRate),
                        QStringLiteral("--channels=2")});
    }
    ~Recorder()
    {
        process_.terminate();
        process_.waitForFinished(5000);
    }
    bool started() { return process_.waitForStarted(5000) && process_.waitForReadyRead(5000); }

    // Reads, and lets the player's signals through, for `ms`.
    void pumpFor(qint64 ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (!timer.hasExpired(ms)) {
            process_.waitForReadyRead(2);
            const QByteArray read = process_.readAllStandardOutput();
            if (!read.isEmpty()) {
                bytes_ += read;
            }
            QCoreApplication::processEvents();
        }
    }
    qint64 frames() const { return bytes_.size() / 4; }
    Window window(qint64 frame) const
    {
        const auto* data = reinterpret_cast<const qint16*>(bytes_.constData()) + 2 * frame;
        return {windowDb(data, kWindowFrames, 0), windowDb(data, kWindowFrames, 1)};
    }
    void clear()
    {
        bytes_.clear();
    }

private:
    QProcess process_;
    QByteArray bytes_;
};

// A changed sound: what the command makes of the tone heard at `reference` dB.
using Changed = std::function<bool(const Window& now, double reference)>;

bool silent(const Window& w, double)
{
    return w.left <= kSilentDb + 10 && w.right <= kSilentDb + 10;
}

bool quieter(const Window& w, double reference)
{
    const auto quiet = [&](double level) {
        return level < reference - kQuietDrop / 2 && level > reference - 2 * kQuietDrop;
    };
    return quiet(w.left) && quiet(w.right);
}

bool rightQuieter(const Window& w, double reference)
{
    return w.left > reference - 3 && w.right < reference - kQuietDrop / 2;
}

struct Command {
    const char* name;
    std::function<void(GstMediaPlayer&, const QString& quietFile)> act;
    Changed changed;
};

// The first frame from `from` on where `changed` holds for 20 ms; -1 when it never does.
qint64 firstChanged(const Recorder& recorder, qint64 from, double reference, const Changed& changed)
{
    constexpr int kHeldWindows = 4;
    const auto holds = [&](qint64 frame) {
        for (int i = 0; i < kHeldWindows; ++i)
            if (!changed(recorder.window(frame + i * kWindowFrames), reference))
                return false;
        return true;
    };
    for (qint64 frame = from; frame + kHeldWindows * kWindowFrames < recorder.frames(); frame += kWindowFrames / 5)
        if (holds(frame))
            return frame;
    return -1;
}

QString sinkLatency(const QString& sink)
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sinks")});
    pactl.waitForFinished(5000);
    const QString text = QString::fromUtf8(pactl.readAllStandardOutput());
    const int at = text.indexOf(QStringLiteral("Name: ") + sink);
    const QRegularExpression latency(QStringLiteral("configured (\\d+) usec"));
    const auto match = latency.match(text, std::max(at, 0));
    return match.hasMatch() ? match.captured(1) : QString();
}

QString makeTone(const QTemporaryDir& dir, const char* name, const QStringList& parts)
{
    const QString path = dir.filePath(QLatin1String(name));
    QStringList arguments;
    for (const QString& volume : parts)
        arguments << QStringLiteral("|sox -n -r %1 -c 2 -b 16 -t wav - synth 30 sine 441 vol %2").arg(kRate).arg(volume);
    QProcess sox;
    sox.start(QStringLiteral("sox"), arguments << path);
    sox.waitForFinished(30000);
    return path;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? NAN : values[values.size() / 2];
}
} // namespace

int main(int argc, char* argv[])
{
    gst_init(&argc, &argv);
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: commands_heard SINK RECORDER_LATENCY_MS [ROUNDS]\n");
        return 2;
    }
    const QString sink = QString::fromLocal8Bit(argv[1]);
    const int recorderLatency = std::atoi(argv[2]);
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    QTemporaryDir dir;
    // Loud for 30 s, then 20 dB quieter: a seek from the first half to the second is heard as the drop.
    const QString tone = makeTone(dir, "tone.wav", {QStringLiteral("0.5"), QStringLiteral("0.05")});
    const QString quiet = makeTone(dir, "quiet.wav", {QStringLiteral("0.05")});
    const std::vector<Command> commands{
        {"balance left 20 dB", [](GstMediaPlayer& p, const QString&) { p.setBalance(-2000); }, rightQuieter},
        {"mute", [](GstMediaPlayer& p, const QString&) { p.setMute(true); }, silent},
        {"pause", [](GstMediaPlayer& p, const QString&) { p.pause(); }, silent},
        {"stop", [](GstMediaPlayer& p, const QString&) { p.stop(); }, silent},
        {"seek", [](GstMediaPlayer& p, const QString&) { p.setCurrentPosition(40); }, quieter},
        {"next track", [](GstMediaPlayer& p, const QString& next) { p.setFileName(next); p.play(); }, quieter},
    };
    Recorder recorder(sink, recorderLatency);
    if (!recorder.started()) {
        std::fprintf(stderr, "parecord records nothing\n");
        return 1;
    }
    std::printf("command\tafter the volume, median (s)\tmax (s)\tsink latency (ms)\n");
    for (const Command& command : commands) {
        std::vector<double> delays;
        QString latency;
        for (int round = 0; round < rounds; ++round) {
            GstMediaPlayer player(QStringLiteral("pulsesink device=") + sink);
            player.setFileName(tone);
            player.play();
            recorder.pumpFor(2500);
            latency = sinkLatency(sink);
            recorder.clear();
            recorder.pumpFor(500);
            const double loud = recorder.window(0).left;
            player.setVolume(-kReferenceStep);
            command.act(player, quiet);
            recorder.pumpFor(1500);
            const qint64 stepped = firstChanged(recorder, 0, loud, [](const Window& w, double level) {
                return w.left < level - 3 || w.right < level - 3;
            });
            const qint64 changed = stepped < 0 ? -1 : firstChanged(recorder, stepped, loud - kReferenceStep / 100.0, command.changed);
            delays.push_back(changed < 0 ? NAN : double(changed - stepped) / kRate);
            player.stop();
            recorder.pumpFor(300);
        }
        std::printf("%s\t%.3f\t%.3f\t%.1f\n", command.name, median(delays),
                    *std::max_element(delays.begin(), delays.end()), latency.toDouble() / 1000);
        std::fflush(stdout);
    }
    return 0;
}
