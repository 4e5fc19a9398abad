// What the open's own checks cost on a file stacking tags by the million: the
// APEv2 and stacked-tag refusal, then the MP3 length at once, each opening the
// file by its name as GstMediaPlayer::open calls them. The files are written
// into the folder given: a second of MP3 frames behind 10 million empty ID3v2
// headers (100 MB), before 7 million empty Lyrics3 trailers (105 MB) and
// before 5 million ID3v2 footers (50 MB). Usage: stacked_tags <folder>
#include "player/engine/faults/ape_tag_overrun.h"
#include "player/engine/track/mp3_duration.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

// MPEG-1 layer III, 128 kbit/s, 44.1 kHz: 38 frames are a second.
QByteArray secondOfFrames()
{
    const QByteArray header = QByteArray::fromHex("fffb9000");
    return (header + QByteArray(417 - header.size(), '\0')).repeated(38);
}

struct Hostile {
    const char* name;
    QByteArray front;
    QByteArray back;
};

bool write(const QString& path, const Hostile& file)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(file.front) == file.front.size()
        && out.write(secondOfFrames()) > 0 && out.write(file.back) == file.back.size();
}

double secondsOf(QElapsedTimer& clock)
{
    return clock.nsecsElapsed() / 1e9;
}

void measure(const QString& path, const char* name)
{
    const QByteArray localPath = QFile::encodeName(path);
    QElapsedTimer clock;
    clock.start();
    const QString refusal = apeTagRefusal(localPath);
    const double refusalSeconds = secondsOf(clock);
    clock.restart();
    const Mp3DurationAtOnce atOnce = mp3DurationAtOnce(localPath);
    const double lengthSeconds = secondsOf(clock);
    std::printf("%-28s refusal %7.3f s  length at once %7.3f s  %s; length %s\n", name, refusalSeconds,
                lengthSeconds, refusal.isEmpty() ? "played" : "refused",
                GST_CLOCK_TIME_IS_VALID(atOnce.duration) ? qPrintable(QString::number(atOnce.duration / 1e9)) : "none");
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QFile::decodeName(argv[1]);
    const Hostile files[] = {
        {"10 M empty ID3v2 headers", QByteArray::fromHex("49443303000000000000").repeated(10'000'000), {}},
        {"7 M empty Lyrics3 trailers", {}, QByteArrayLiteral("000000LYRICS200").repeated(7'000'000)},
        {"5 M ID3v2 footers", {}, QByteArray::fromHex("33444904000000000000").repeated(5'000'000)},
    };
    for (const Hostile& file : files) {
        const QString path = folder + QStringLiteral("/stacked.mp3");
        if (!write(path, file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        measure(path, file.name);
        QFile::remove(path);
    }
    return 0;
}
