#include "support/pulse_null_sink.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace {
const QString kSinkName = QStringLiteral("test_null");
}

PulseNullSink::PulseNullSink() = default;

PulseNullSink::~PulseNullSink()
{
    finish(recorder_);
    finish(daemon_);
}

void PulseNullSink::finish(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

QString PulseNullSink::server() const
{
    return QStringLiteral("unix:") + dir_.filePath(QStringLiteral("native"));
}

QString PulseNullSink::pulsesinkDescription() const
{
    return QStringLiteral("pulsesink server=\"%1\" device=%2").arg(server(), kSinkName);
}

QProcessEnvironment PulseNullSink::clientEnvironment() const
{
    // Keeps the daemon and its tools away from the real user's session.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), dir_.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("PULSE_SERVER"), server());
    return environment;
}

QString PulseNullSink::start()
{
    if (!dir_.isValid())
        return QStringLiteral("no temporary folder");
    daemon_.setProcessEnvironment(clientEnvironment());
    daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    daemon_.start(QStringLiteral("pulseaudio"),
                  {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                   QStringLiteral("--disallow-exit"), QStringLiteral("-n"),
                   QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-level=error"),
                   QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=") + kSinkName,
                   QStringLiteral("-L"),
                   QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1")
                       .arg(dir_.filePath(QStringLiteral("native")))});
    if (!daemon_.waitForStarted())
        return QStringLiteral("pulseaudio did not start: ") + daemon_.errorString();
    for (QDeadlineTimer deadline(20000); !deadline.hasExpired(); QThread::msleep(50)) {
        if (daemon_.state() == QProcess::NotRunning)
            return QStringLiteral("pulseaudio exited with code %1").arg(daemon_.exitCode());
        if (answers())
            return {};
    }
    return QStringLiteral("pulseaudio did not answer");
}

bool PulseNullSink::answers() const
{
    if (!QFile::exists(dir_.filePath(QStringLiteral("native"))))
        return false;
    QProcess probe;
    probe.setProcessEnvironment(clientEnvironment());
    probe.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    return probe.waitForFinished(5000) && probe.exitStatus() == QProcess::NormalExit
        && probe.exitCode() == 0;
}

QString PulseNullSink::startRecording()
{
    // PulseAudio 16 can abort when a player stops while a recorder shares memory with it.
    const QString config = dir_.filePath(QStringLiteral("recorder-client.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write("enable-shm = no\n") <= 0)
        return QStringLiteral("cannot write ") + config;
    file.close();
    QProcessEnvironment environment = clientEnvironment();
    environment.insert(QStringLiteral("PULSE_CLIENTCONFIG"), config);
    recorder_.setProcessEnvironment(environment);
    recorder_.setProcessChannelMode(QProcess::SeparateChannels);
    recorder_.start(QStringLiteral("parecord"),
                    {QStringLiteral("--device=") + kSinkName + QStringLiteral(".monitor"),
                     QStringLiteral("--latency-msec=20"), QStringLiteral("--raw"),
                     QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRate),
                     QStringLiteral("--channels=%1").arg(kChannels)});
    if (!recorder_.waitForStarted())
        return QStringLiteral("parecord did not start: ") + recorder_.errorString();
    return {};
}

QByteArray PulseNullSink::stopRecording()
{
    finish(recorder_);
    return recorder_.readAllStandardOutput();
}
