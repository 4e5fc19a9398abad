/*
 * Reports mostly become queued calls on the player, so its methods run in the thread the player
 * object lives in, whichever thread reports. Two things are also kept here for direct reading: the
 * latest open answer, which a caller can block for, and a reference to the playbin last built. One
 * mutex guards both, and the player pointer too. An open answer is stored before its call is
 * queued, so it is already there when that call runs.
 */
#pragma once

#include "player/engine/engine_reports.h"
#include "player/engine/gst_media_player.h"
#include "player/engine/gst_ptr.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>

// The engine's reports, carried to the player on the window's thread. Once
// the player has gone, nothing more is carried.
class PlayerReports final : public EngineReports {
public:
    explicit PlayerReports(GstMediaPlayer* player) : player_(player) {}

    // A post under way finishes queueing before this gets the mutex. Calls already queued have the
    // player as their context object, so Qt drops them once it is destroyed.
    void detach()
    {
        const std::lock_guard lock(mutex_);
        player_ = nullptr;
    }

    // An answer to another serial wakes the wait without ending it. The answer is left stored:
    // takeAnswer fetches it.
    bool waitForAnswer(quint64 serial, std::chrono::milliseconds wait)
    {
        std::unique_lock lock(mutex_);
        return answered_.wait_for(lock, wait, [&] { return answer_ && answer_->serial == serial; });
    }

    std::optional<Opened> takeAnswer(quint64 serial)
    {
        const std::lock_guard lock(mutex_);
        if (!answer_ || answer_->serial != serial)
            return std::nullopt;
        // The exchange empties the slot, so a second call for the same serial gets nothing.
        return std::exchange(answer_, std::nullopt);
    }

    // The caller gets its own reference, taken under the lock, so the element outlives a
    // pipelineBuilt that replaces it meanwhile. One pipelineBuilt must have come before.
    gst::Ptr<GstElement> playbin() const
    {
        const std::lock_guard lock(mutex_);
        return gst::Ptr<GstElement>(GST_ELEMENT(gst_object_ref(playbin_.get())));
    }

    void opened(const Opened& answer) override
    {
        {
            // The inner scope frees the mutex before post takes it again: std::mutex is not
            // recursive, and holding it here would deadlock.
            const std::lock_guard lock(mutex_);
            answer_ = answer;
        }
        answered_.notify_all();
        post([serial = answer.serial](GstMediaPlayer& player) { player.takeOpenAnswer(serial, true); });
    }

    void lengthCounted(quint64 serial, GstClockTime duration) override
    {
        post([=](GstMediaPlayer& player) { player.lengthCounted(serial, duration); });
    }

    void joined(const Joined& join) override
    {
        post([=](GstMediaPlayer& player) { player.takeJoin(join); });
    }

    void endOfStream(quint64 serial, quint64 epoch) override
    {
        post([=](GstMediaPlayer& player) { player.endOfStream(serial, epoch); });
    }

    void failed(quint64 serial, const QString& text) override
    {
        post([=](GstMediaPlayer& player) { player.failed(serial, text); });
    }

    void noSoundOutput(quint64 serial, const QString& reason) override
    {
        post([=](GstMediaPlayer& player) { player.noSoundOutput(serial, reason); });
    }

    void placeSettled(quint64 serial, quint64 ticket, bool refused) override
    {
        post([=](GstMediaPlayer& player) { player.placeSettled(serial, ticket, refused); });
    }

    void levelsHeard(int volume, bool mute, quint64 volumeTicket, quint64 muteTicket) override
    {
        post([=](GstMediaPlayer& player) { player.levelsHeard(volume, mute, volumeTicket, muteTicket); });
    }

    void pipelineBuilt(GstElement* playbin) override
    {
        const std::lock_guard lock(mutex_);
        playbin_.reset(GST_ELEMENT(gst_object_ref(playbin)));
    }

private:
    template <typename Report> void post(Report report)
    {
        const std::lock_guard lock(mutex_);
        // Checked and queued under one lock, so detach cannot come in between. The queued call
        // itself runs without the mutex, so the player may call back into this object from it.
        if (player_)
            QMetaObject::invokeMethod(
                player_, [player = player_, report] { report(*player); }, Qt::QueuedConnection);
    }

    mutable std::mutex mutex_;
    std::condition_variable answered_;
    GstMediaPlayer* player_;
    // Holds one answer: a newer one overwrites one that was not taken.
    std::optional<Opened> answer_;
    gst::Ptr<GstElement> playbin_;
};
