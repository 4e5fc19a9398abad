/*
 * Makes audio files, and some that are not audio, in one folder for tests to read. The sine makers
 * run a GStreamer pipeline or sox; the others convert an existing WAV with a command-line encoder
 * or write given bytes directly. Each maker takes a bare file name, resolves it through path() and
 * returns the full path, so one maker's result can be the input of another. A failure to make a
 * file is thrown as std::runtime_error.
 */
#include "support/audio_fixtures.h"

#include "support/au_bytes.h"
#include "support/gst_pipeline_run.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
// A tenth of a second, 4410 frames, so encodeSine can turn seconds into a whole number of buffers.
constexpr int kFramesPerBuffer = kRate / 10;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

void writeAll(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

AudioFixtures::AudioFixtures()
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

QString AudioFixtures::path(const QString& name) const
{
    return dir_.filePath(name);
}

// `tail` is the encoder end of the pipeline and must finish with the sink, because the location
// property is appended right after it. Length is rounded to tenths of a second: 1.5 gives 15
// buffers, 0.25 gives 3 and so 0.3 seconds.
QString AudioFixtures::encodeSine(const QString& name, double seconds, const QString& tail)
{
    const QString target = path(name);
    // The last arg() call fills %5 and %6 in one pass, so a percent sign in the tail or path is
    // not taken for a placeholder.
    const QString description =
        QStringLiteral("audiotestsrc wave=sine freq=440 num-buffers=%1 samplesperbuffer=%2"
                       " ! audio/x-raw,rate=%3,channels=%4 ! audioconvert ! %5 location=\"%6\"")
            .arg(std::lround(seconds * 10)).arg(kFramesPerBuffer).arg(kRate).arg(kChannels)
            .arg(tail, target);
    const QString failure = runPipelineToEnd(description);
    if (!failure.isEmpty())
        throw std::runtime_error("cannot write " + target.toStdString() + ": " + failure.toStdString());
    return target;
}

QString AudioFixtures::sineWav(const QString& name, double seconds)
{
    // The caps pin 16-bit little-endian samples; without them audioconvert and wavenc would settle
    // the format between themselves.
    return encodeSine(name, seconds, QStringLiteral("audio/x-raw,format=S16LE ! wavenc ! filesink"));
}

QString AudioFixtures::sineMp3(const QString& name, double seconds)
{
    return encodeSine(name, seconds,
                      QStringLiteral("lamemp3enc target=bitrate bitrate=128 cbr=true ! filesink"));
}

QString AudioFixtures::sineVbrMp3(const QString& name, double seconds)
{
    return encodeSine(name, seconds,
                      QStringLiteral("lamemp3enc target=quality quality=2 cbr=false ! filesink"));
}

QString AudioFixtures::sineAu(const QString& name, double seconds)
{
    // GStreamer has no AU writer: encode raw samples, then put the header in front.
    const QString rawPath = encodeSine(name + QStringLiteral(".raw"), seconds,
                                       QStringLiteral("audio/x-raw,format=S16BE ! filesink"));
    // One second gives 44100 frames of 2 channels at 2 bytes, 176400 bytes.
    const QByteArray samples = readAll(rawPath);
    QFile::remove(rawPath);
    // The encoding keeps its default, 16-bit linear, which matches the S16BE samples; change one
    // and the other must follow.
    AuHeader header;
    // 24 header bytes plus the 4 zero bytes put before the samples below.
    header.dataOffset = 28; // an empty annotation
    header.dataBytes = quint32(samples.size());
    header.rate = kRate;
    header.channels = kChannels;
    return bytes(name, auHeaderBytes(header) + QByteArray(4, '\0') + samples);
}

// `seconds` is text passed unchanged to sox's synth effect. The options stand just before the
// target, so sox applies them to the output file, not to the null input that -n names.
QString AudioFixtures::soxSine(const QString& name, const QStringList& soxOptions, const QString& seconds)
{
    const QString target = path(name);
    QProcess sox;
    sox.start(QStringLiteral("sox"), QStringList{QStringLiteral("-n")} + soxOptions
                  + QStringList{target, QStringLiteral("synth"), seconds, QStringLiteral("sine"), QStringLiteral("440")});
    // False also when sox never started or is still running after 30 seconds; the exit status is
    // looked at only once it has finished.
    if (!sox.waitForFinished(30000) || sox.exitStatus() != QProcess::NormalExit || sox.exitCode() != 0)
        throw std::runtime_error("sox could not write " + target.toStdString() + ": "
                                 + sox.readAllStandardError().toStdString());
    return target;
}

QString AudioFixtures::lameMp3(const QString& name, const QString& wav, const QStringList& options)
{
    const QString target = path(name);
    run(QStringLiteral("lame"), QStringList{QStringLiteral("--quiet")} + options + QStringList{wav, target});
    return target;
}

// Runs the program without a shell, so spaces in paths and the bare "!" of a pipeline need no
// quoting. Waits up to 60 seconds; a failed start, a crash or a nonzero exit code throws with what
// the program wrote to stderr.
void AudioFixtures::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + " could not run: "
                                 + process.readAllStandardError().toStdString());
}

// Each tool wants its options in a different place, so every case builds its own argument order
// around the same `options`.
QString AudioFixtures::encoded(const QString& name, const QString& wav, Encoder encoder, const QStringList& options)
{
    const QString target = path(name);
    const QString quiet = QStringLiteral("--quiet");
    // -nostdin keeps ffmpeg from reading the test's own input, and -y overwrites without asking.
    const QStringList ffmpeg{QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                             QStringLiteral("-y"), QStringLiteral("-i"), wav};
    switch (encoder) {
    case Encoder::Flac:
        run(QStringLiteral("flac"), QStringList{QStringLiteral("--silent"), QStringLiteral("-f")} + options
                + QStringList{QStringLiteral("-o"), target, wav});
        break;
    case Encoder::OggEnc:
        run(QStringLiteral("oggenc"), QStringList{quiet} + options + QStringList{QStringLiteral("-o"), target, wav});
        break;
    case Encoder::OpusEnc:
        run(QStringLiteral("opusenc"), QStringList{quiet} + options + QStringList{wav, target});
        break;
    case Encoder::FfmpegAac:
        // Options after the input file apply to the output; ffmpeg picks the container from the
        // target's extension.
        run(QStringLiteral("ffmpeg"), ffmpeg + QStringList{QStringLiteral("-c:a"), QStringLiteral("aac")} + options
                + QStringList{target});
        break;
    case Encoder::VoAac:
        // Here the options follow voaacenc directly, so they must be its properties in name=value
        // form.
        run(QStringLiteral("gst-launch-1.0"),
            QStringList{QStringLiteral("-q"), QStringLiteral("filesrc"), QStringLiteral("location=") + wav,
                        QStringLiteral("!"), QStringLiteral("wavparse"), QStringLiteral("!"),
                        QStringLiteral("audioconvert"), QStringLiteral("!"), QStringLiteral("voaacenc")}
                + options
                + QStringList{QStringLiteral("!"), QStringLiteral("mp4mux"), QStringLiteral("!"),
                              QStringLiteral("filesink"), QStringLiteral("location=") + target});
        break;
    }
    return target;
}

QString AudioFixtures::bytes(const QString& name, const QByteArray& content)
{
    const QString target = path(name);
    writeAll(target, content);
    return target;
}

QString AudioFixtures::randomBytes(const QString& name, int size)
{
    // A fixed seed gives the same bytes on every run, so a failing test can be repeated.
    QRandomGenerator generator(20240611);
    QByteArray noise(size, Qt::Uninitialized);
    for (char& byte : noise)
        byte = char(generator.bounded(256));
    return bytes(name, noise);
}

// `source` is a full path, as the makers return it, while `name` is placed in the folder. Keeping
// more bytes than the source has copies it whole.
QString AudioFixtures::truncatedCopy(const QString& source, const QString& name, int keptBytes)
{
    return bytes(name, readAll(source).left(keptBytes));
}

QString AudioFixtures::png(const QString& name)
{
    const QString target = path(name);
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // The format is named outright, so the file holds a PNG even when its name ends in an audio
    // extension.
    if (!image.save(target, "PNG"))
        throw std::runtime_error("cannot write " + target.toStdString());
    return target;
}
