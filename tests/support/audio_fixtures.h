#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Audio files for tests, written by GStreamer into a private temporary folder
// that disappears with the object. Sines are 440 Hz, 44.1 kHz stereo; lengths
// are rounded to tenths of a second. Every writer returns the absolute path
// and throws std::runtime_error when the file could not be made.
class AudioFixtures {
public:
    AudioFixtures();

    QString path(const QString& name) const;

    QString sineWav(const QString& name, double seconds);
    // Without a Xing header, as many encoders and rippers leave them.
    QString sineMp3(const QString& name, double seconds);
    QString sineVbrMp3(const QString& name, double seconds);
    // Sun .snd: 16-bit big-endian PCM behind a 28-byte header.
    QString sineAu(const QString& name, double seconds);

    // A 440 Hz sine of the seconds given, as sox writes it in the encoding its
    // options name ("-r 22050 -c 1 -e ima-adpcm").
    QString soxSine(const QString& name, const QStringList& soxOptions, const QString& seconds);
    // Encoded by the lame program from a WAV, with its options (tags, bitrate).
    QString lameMp3(const QString& name, const QString& wav, const QStringList& options);
    // The formats beside MP3, each written from a WAV by the encoder users
    // have: flac, oggenc, opusenc, FFmpeg's AAC encoder (into MP4, with its
    // edit list for the encoder's delay) and GStreamer's voaacenc (into MP4,
    // with no gapless information). The options go to the encoder as given.
    enum class Encoder { Flac, OggEnc, OpusEnc, FfmpegAac, VoAac };
    QString encoded(const QString& name, const QString& wav, Encoder encoder, const QStringList& options = {});
    // Runs a program to its end (60 s at most); throws with its error output when it fails.
    static void run(const QString& program, const QStringList& arguments);

    QString bytes(const QString& name, const QByteArray& content);
    // Deterministic noise, so a failure reproduces.
    QString randomBytes(const QString& name, int size);
    // The first keptBytes of an existing file.
    QString truncatedCopy(const QString& source, const QString& name, int keptBytes);
    QString png(const QString& name);

private:
    QString encodeSine(const QString& name, double seconds, const QString& tail);

    QTemporaryDir dir_;
};
