// Peak memory of Load Playlist on one file: loads the file given on the command
// line into an empty list through the real command and prints how far the
// process's peak resident size (VmHWM) rose, with the entries and messages.
#include "player/form1.h"
#include "support/fake_media_player.h"
#include "support/recording_platform.h"
#include "platform/table_registry.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>

#include <cstdio>

namespace {
long peakKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PLAYLIST-FILE\n", argv[0]);
        return 2;
    }
    FakeMediaPlayer player;
    RecordingPlatform platform;
    TableRegistry registry;
    Form1 form(player, platform, registry);
    const QString path = QFile::decodeName(argv[1]);
    platform.openAnswers = {{path, path}};
    const long before = peakKib();
    form.CmdLoadList_Click();
    const long after = peakKib();
    std::printf("%-40s peak RSS +%6.1f MiB   entries %5d   messages:", argv[1], (after - before) / 1024.0,
                form.List1->count());
    for (const auto& message : platform.messages)
        std::printf(" [%s]", qPrintable(message.text.left(40)));
    std::printf("\n");
    return 0;
}
