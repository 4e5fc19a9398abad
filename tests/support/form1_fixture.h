#pragma once

#include "platform/table_registry.h"
#include "player/form1.h"
#include "support/fake_media_player.h"
#include "support/recording_platform.h"

#include <memory>

// A main window over a recording player and platform, shown and active.
struct Form1Fixture {
    FakeMediaPlayer player;
    RecordingPlatform platform;
    TableRegistry registry;
    std::unique_ptr<Form1> form;

    Form1Fixture();
    // Finds a control or menu item by its design name.
    template <typename T>
    T* named(const QString& name) const { return form->findChild<T*>(name); }
};
