/*
 * Runs a PulseAudio daemon as a child process and reaches it through command line clients: pactl
 * for control and parecord for sound. The daemon and its clients share an environment that points
 * into one temporary folder, where the server's socket lies too. start() has to succeed before the
 * other calls can reach a server. One recorder stays alive across recordings, and a recording is
 * what it delivered between two drains of its output.
 */
#include "support/pulse_null_sink.h"

#include <csignal>

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <stdexcept>

namespace {
const QString kSinkName = QStringLiteral("test_null");
}

PulseNullSink::PulseNullSink() = default;

PulseNullSink::~PulseNullSink()
{
    // The recorder is a client of the daemon, so it ends first. The temporary folder is a member
    // and goes only after this body has ended both processes.
    finish(recorder_);
    // A stopped daemon would not see the request to end.
    thaw();
    finish(daemon_);
}

void PulseNullSink::finish(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // Asks first and kills only after five seconds. The calls block, so the process has normally
    // ended when this returns.
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

QString PulseNullSink::server() const
{
    // The same socket path that start() hands to the protocol module; the two must stay alike.
    return QStringLiteral("unix:") + dir_.filePath(QStringLiteral("native"));
}

QString PulseNullSink::pulsesinkDescription() const
{
    // Both values go in with one arg() call, so a percent sign in the folder's path is not taken
    // for a placeholder.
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
    // Kept in the foreground, the daemon stays this object's child, to be signalled and waited
    // for. With -n it loads no default script, only the two modules named here, and it does not
    // exit when idle. Anonymous access spares the clients a cookie.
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
    // The deadline is looked at between tries, and one try may itself take five seconds, so the
    // whole wait can pass 20 seconds.
    for (QDeadlineTimer deadline(20000); !deadline.hasExpired(); QThread::msleep(50)) {
        if (daemon_.state() == QProcess::NotRunning)
            return QStringLiteral("pulseaudio exited with code %1").arg(daemon_.exitCode());
        if (answers())
            return {};
    }
    return QStringLiteral("pulseaudio did not answer");
}

void PulseNullSink::stop()
{
    finish(recorder_);
    thaw();
    finish(daemon_);
    // The index belonged to the daemon that ended. Kept, it would make rememberStreams(true) do
    // nothing after the next start().
    streamRestoreModule_.clear();
}

bool PulseNullSink::answers() const
{
    // Until the socket exists there is nothing to ask, which saves starting a pactl on each early
    // try.
    if (!QFile::exists(dir_.filePath(QStringLiteral("native"))))
        return false;
    QProcess probe;
    probe.setProcessEnvironment(clientEnvironment());
    probe.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    // Also false when pactl cannot be started or hangs for five seconds.
    return probe.waitForFinished(5000) && probe.exitStatus() == QProcess::NormalExit
        && probe.exitCode() == 0;
}

// The recorder runs from the first recording on. Besides never missing the
// start of a stream, it keeps the null sink rendering in small blocks: with
// no client asking for low latency the sink renders two seconds at a time,
// and a one second file takes nearly three to play out.
QString PulseNullSink::startRecording()
{
    if (recorder_.state() == QProcess::NotRunning) {
        const QString failure = startRecorder();
        if (!failure.isEmpty())
            return failure;
    }
    // Throws away what was heard since the last drain, so the next stopRecording() returns only
    // what follows.
    takeRecorded();
    return {};
}

QString PulseNullSink::startRecorder()
{
    // PulseAudio 16 can abort when a player stops while a recorder shares memory with it.
    const QString config = dir_.filePath(QStringLiteral("recorder-client.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write("enable-shm = no\n") <= 0)
        return QStringLiteral("cannot write ") + config;
    file.close();
    QProcessEnvironment environment = clientEnvironment();
    // Set for the recorder alone; pactl and the daemon keep the shared environment.
    environment.insert(QStringLiteral("PULSE_CLIENTCONFIG"), config);
    recorder_.setProcessEnvironment(environment);
    // Standard output carries the raw samples, so error text must not be mixed into it.
    recorder_.setProcessChannelMode(QProcess::SeparateChannels);
    // Listens to the null sink's monitor, without a file header. At 20 ms a block is 882 frames of
    // 4 bytes, 3528 bytes.
    recorder_.start(QStringLiteral("parecord"),
                    {QStringLiteral("--device=") + kSinkName + QStringLiteral(".monitor"),
                     QStringLiteral("--latency-msec=20"), QStringLiteral("--raw"),
                     QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRate),
                     QStringLiteral("--channels=%1").arg(kChannels)});
    if (!recorder_.waitForStarted())
        return QStringLiteral("parecord did not start: ") + recorder_.errorString();
    // Its first frames come once the sink has gone over to the small blocks.
    if (!recorder_.waitForReadyRead(5000))
        return QStringLiteral("parecord records nothing: ") + QString::fromLocal8Bit(recorder_.readAllStandardError());
    return {};
}

QByteArray PulseNullSink::stopRecording()
{
    // The recorder itself runs on; its output is only collected here.
    return takeRecorded();
}

QByteArray PulseNullSink::takeRecorded()
{
    // A wait of 0 ms moves what the pipe already holds into QProcess's buffer. It repeats until
    // nothing new comes, or the tail of the recording would be left behind.
    while (recorder_.waitForReadyRead(0)) {
    }
    return recorder_.readAllStandardOutput();
}

QByteArray PulseNullSink::pactl(const QStringList& arguments) const
{
    QProcess process;
    process.setProcessEnvironment(clientEnvironment());
    process.start(QStringLiteral("pactl"), arguments);
    // A frozen daemon does not answer, so a call made before thaw() ends here after five seconds.
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("pactl " + arguments.join(QLatin1Char(' ')).toStdString() + " failed: "
                                 + process.readAllStandardError().toStdString());
    return process.readAllStandardOutput();
}

void PulseNullSink::rememberStreams(bool remember)
{
    // An index is held exactly while the module is loaded, so asking for the present state changes
    // nothing.
    if (remember == !streamRestoreModule_.isEmpty())
        return;
    if (remember) {
        // pactl prints the new module's index and a newline; the trimmed index is what unloading
        // needs. If pactl throws, the field keeps its old value.
        streamRestoreModule_ = QString::fromUtf8(
            pactl({QStringLiteral("load-module"), QStringLiteral("module-stream-restore")}).trimmed());
    } else {
        pactl({QStringLiteral("unload-module"), streamRestoreModule_});
        streamRestoreModule_.clear();
    }
}

void PulseNullSink::setStreamLevels(const QString& volume, bool muted)
{
    const QList<QByteArray> streams =
        pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")}).split('\n');
    for (const QByteArray& stream : streams) {
        // Fields are separated by tabs, the index first. The text after the last newline is an
        // empty line, which is skipped.
        const QString index = QString::fromUtf8(stream.split('\t').constFirst());
        if (index.isEmpty())
            continue;
        pactl({QStringLiteral("set-sink-input-volume"), index, volume});
        pactl({QStringLiteral("set-sink-input-mute"), index, muted ? QStringLiteral("1") : QStringLiteral("0")});
    }
}

// Only a daemon that runs: a pid of 0 would signal the whole process group.
void PulseNullSink::freeze()
{
    if (daemon_.processId() > 0)
        ::kill(pid_t(daemon_.processId()), SIGSTOP);
}

void PulseNullSink::thaw()
{
    // SIGCONT does nothing to a process that is not stopped, so stop() and the destructor can call
    // this without knowing whether freeze() came before.
    if (daemon_.processId() > 0)
        ::kill(pid_t(daemon_.processId()), SIGCONT);
}
