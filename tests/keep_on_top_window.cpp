// The main window over the test player and platform, for checks from outside
// the process (keep_on_top_x11.sh): no sound, no dialogs.
#include "platform/table_registry.h"
#include "player/form1.h"
#include "support/fake_media_player.h"
#include "support/recording_platform.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    FakeMediaPlayer player;
    RecordingPlatform platform;
    TableRegistry registry;
    Form1 window(player, platform, registry);
    window.show();
    return app.exec();
}
