#pragma once

#include <gst/gst.h>

#include <QtGlobal>
#include <optional>

// The seeks of one open file, on the engine's thread. A seek asked while
// another is in flight replaces any waiting one, so a drag never queues work.
// The seek's flush makes the sink post RESET_TIME, then ASYNC_DONE once it has
// prerolled at the new place; while playing, the pipeline then returns to
// PLAYING and posts its state change. Messages before the flush are older.
class SeekMachine {
public:
    struct Request {
        GstClockTime position = 0;
        GstClockTime stop = GST_CLOCK_TIME_NONE;
        quint64 ticket = 0;
    };
    // What became of the last request: every seek asked so far has landed
    // (or was refused, and playback goes on where it was).
    struct Settled {
        quint64 ticket = 0;
        bool refused = false;
    };

    explicit SeekMachine(GstElement* pipeline) : pipeline_(pipeline) {}
    void setPipeline(GstElement* pipeline) { pipeline_ = pipeline; }

    std::optional<Settled> request(const Request& seek);
    void flushed() { flushed_ = inFlight_; }
    // After ASYNC_DONE or a state change: the seek in flight has landed when
    // the flush was seen and nothing is still changing.
    std::optional<Settled> pipelineSettled();
    // The latest request since the machine was last forgotten: where the
    // pipeline is, or is going.
    std::optional<Request> lastRequest() const { return last_; }
    bool moving() const { return inFlight_; }
    void forget();

private:
    std::optional<Settled> start(const Request& seek);

    GstElement* pipeline_;
    bool inFlight_ = false;
    bool flushed_ = false;
    quint64 inFlightTicket_ = 0;
    std::optional<Request> queued_;
    std::optional<Request> last_;
};
