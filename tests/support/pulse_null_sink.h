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

    // Records the null sink's monitor as S16LE stereo frames at kRate.
    QString startRecording();
    QByteArray stopRecording();

private:
    QProcessEnvironment clientEnvironment() const;
    bool answers() const;
    static void finish(QProcess& process);

    QTemporaryDir dir_;
    QProcess daemon_;
    QProcess recorder_;
};
