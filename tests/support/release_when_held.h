#pragma once

#include "support/stalling_mount.h"

#include <QTimer>

// Lets a stalled mount's held reads go from the window's own loop once one
// is held: if the loop ran on meanwhile, answeredWhileHeld() says so.
class ReleaseWhenHeld {
public:
    explicit ReleaseWhenHeld(StallingMount& mount);
    void start() { probe_.start(10); }
    bool answeredWhileHeld() const { return answered_; }

private:
    QTimer probe_;
    bool answered_ = false;
};
