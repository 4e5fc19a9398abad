#pragma once

#include "support/form1_fixture.h"

#include <QStringList>

// A main window whose playlist already holds the given entries, appended the
// way the adding commands do, with the player's log cleared.
struct PlaylistFixture : Form1Fixture {
    explicit PlaylistFixture(const QStringList& entries = {});
    QStringList entries() const;
};
