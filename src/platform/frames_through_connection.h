#pragma once

// Qt's X11 windows draw their frames into memory shared with the X server and,
// before drawing the next, wait for the server to have taken the last one: a
// round trip for every repaint, whatever its size. For the once-a-second
// repaint of a few digits that costs more than the digits, and wakes the
// window's thread a second time. Sent through the connection, a frame costs
// what its pixels cost. Held while the QApplication is made, where Qt reads
// it; the programs the player starts afterwards draw as they would have.
class FramesThroughConnection {
public:
    FramesThroughConnection();
    ~FramesThroughConnection();
    FramesThroughConnection(const FramesThroughConnection&) = delete;
    FramesThroughConnection& operator=(const FramesThroughConnection&) = delete;

private:
    // Set by whoever started the player: theirs, kept.
    bool setOutside_;
};
