/*
 * Runs one seek at a time with one waiting place behind it, and reports a settlement when a seek
 * is refused or when one lands with none waiting.
 */
#include "player/engine/seek_machine.h"

#include "player/engine/faults/auparse_seek_stop.h"

#include <utility>

std::optional<SeekMachine::Settled> SeekMachine::request(const Request& seek)
{
    last_ = seek;
    if (!inFlight_)
        return start(seek);
    queued_ = seek;
    return std::nullopt;
}

std::optional<SeekMachine::Settled> SeekMachine::start(const Request& seek)
{
    if (!seekWithExplicitStop(pipeline_, seek.position, seek.stop))
        return Settled{seek.ticket, true};
    inFlight_ = true;
    flushed_ = false;
    inFlightTicket_ = seek.ticket;
    return std::nullopt;
}

std::optional<SeekMachine::Settled> SeekMachine::pipelineSettled()
{
    // The zero timeout makes this a poll: the engine's thread does not block on a state change.
    if (!flushed_ || gst_element_get_state(pipeline_, nullptr, nullptr, 0) == GST_STATE_CHANGE_ASYNC)
        return std::nullopt;
    inFlight_ = flushed_ = false;
    // With tickets 1, 2 and 3 asked in a row, 3 overwrites 2 in the queue; when 1 lands, 3 starts
    // and 1 goes unreported.
    if (const auto queued = std::exchange(queued_, std::nullopt))
        return start(*queued);
    return Settled{inFlightTicket_, false};
}

void SeekMachine::forget()
{
    inFlight_ = flushed_ = false;
    queued_.reset();
    last_.reset();
}
