#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private PulseAudio daemon with one null sink, for tests that must hear
// what a player sends to a real sound server on machines without a sound card.
// The daemon lives as long as the object; its files stay in a temporary folder.
class PulseNullSink {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    PulseNullSink();
    ~PulseNullSink();
    PulseNullSink(const PulseNullSink&) = delete;
    PulseNullSink& operator=(const PulseNullSink&) = delete;

    // Starts the daemon and waits until it answers. Empty on success,
    // otherwise what went wrong.
    QString start();
    // For pulsesink's server property and the clients' --server option.
    QString server() const;
    // A sink description that plays into the null sink.
    QString pulsesinkDescription() const;

    // Records the null sink's monitor as S16LE stereo frames at kRate, from
    // the moment startRecording returns (and the last few tens of
    // milliseconds before).
    QString startRecording();
    QByteArray stopRecording();

    // With module-stream-restore, as desktops load it, the server remembers
    // a program's stream volume and mute and gives them to its next stream.
    // Throws std::runtime_error when pactl fails, as the two below do.
    void rememberStreams(bool remember);
    // What the desktop's mixer does: every stream now playing gets the volume
    // (in pactl's words, "0.1" or "50%"; a sign in front would make it relative)
    // and the mute.
    void setStreamLevels(const QString& volume, bool muted);
    // The daemon ends, as a sound server that is shut down does; start() brings it back.
    void stop();
    // The daemon stops answering (SIGSTOP), as a stalled sound server does, until thawed.
    void freeze();
    void thaw();

private:
    QProcessEnvironment clientEnvironment() const;
    bool answers() const;
    QString startRecorder();
    QByteArray takeRecorded();
    QByteArray pactl(const QStringList& arguments) const;
    static void finish(QProcess& process);

    QTemporaryDir dir_;
    QProcess daemon_;
    QProcess recorder_;
    QString streamRestoreModule_; // its index while loaded
};
