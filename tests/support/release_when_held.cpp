/*
 * Polls the mount's held-read count from a timer, stopping before release so it fires once.
 */
#include "support/release_when_held.h"

ReleaseWhenHeld::ReleaseWhenHeld(StallingMount& mount)
{
    QObject::connect(&probe_, &QTimer::timeout, [this, &mount] {
        if (mount.heldReads() == 0)
            return;
        answered_ = true;
        probe_.stop();
        mount.release();
    });
}
