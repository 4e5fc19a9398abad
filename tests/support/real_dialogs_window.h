#pragma once

#include "platform/qt_platform_services.h"
#include "platform/table_registry.h"
#include "player/form1.h"
#include "support/fake_media_player.h"

// A main window whose message boxes, input boxes and file dialogs are Qt's
// own, shown and active.
struct RealDialogsWindow {
    FakeMediaPlayer player;
    QtPlatformServices platform;
    TableRegistry registry;
    Form1 form{player, platform, registry};

    RealDialogsWindow();
};
