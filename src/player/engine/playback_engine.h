#pragma once

#include "player/engine/balance_refresh.h"
#include "player/engine/cover_art_file.h"
#include "player/engine/current_playbin.h"
#include "player/engine/engine_reports.h"
#include "player/engine/track/mp3/mp3_tags.h"
#include "player/engine/pipeline.h"
#include "player/engine/seek_machine.h"
#include "player/engine/stream_levels.h"
#include "player/engine/track/track_file.h"
#include "player/engine/track/track_format.h"
#include "player/engine/track_join.h"
#include "player/engine/preroll_length.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <QThreadPool>
#include <atomic>
#include <memory>

// The pipeline and everything that may wait on a file or on the sound
// server: opening and prerolling, state changes, seeks and the levels.
// Lives on the engine's thread; its commands arrive there in the order the
// player gave them, and what it learns goes back as reports.
class PlaybackEngine : public QObject {
    Q_OBJECT
public:
    // `pool` opens and reads tracks, counts lengths and lets abandoned
    // pipelines go; it outlives the engine. `coverArt` shows the open track's picture.
    PlaybackEngine(QString sinkDescription, std::unique_ptr<Pipeline> pipeline, ReportToPlayer report,
                   std::shared_ptr<CurrentPlaybin> playbin, QThreadPool& pool,
                   std::shared_ptr<CoverArtFile> coverArt);
    ~PlaybackEngine() override;

    // Each runs on the engine's thread.
    void start();
    void open(quint64 serial, const QByteArray& localPath, const QString& shownName);
    // The file the player is about to name, opened and prerolled meanwhile:
    // nothing of it is told until open() names it; another name, or none in
    // a while, lets it go.
    void openAhead(const QByteArray& localPath);
    // The track that follows the open one without a gap, if it fits: opened
    // and checked now, handed over as the open one is about to finish.
    void prepareNext(quint64 serial, const QByteArray& localPath, const QString& shownName);
    // No track follows the open one: playbin asking for one goes on without.
    void dropNext();
    void close();
    void play();
    void pause();
    // Each stop and seek is a move of its own (its ticket), settled once the
    // pipeline is at the place asked for: after a stop, ready to start again from the start.
    void stop(quint64 move);
    // A seek asked for a track that has since given way to the next is dropped.
    void seek(quint64 serial, const SeekMachine::Request& seek);
    void setVolume(int hundredthsOfDb, quint64 ticket);
    void setMute(bool on, quint64 ticket);
    void setBalance(int hundredthsOfDb);

private:
    // Opening: the file is opened, and its tags and length read, on the pool. Steady:
    // open, and not prerolling (playing, paused, or resting stopped).
    enum class Phase { Closed, Opening, Prerolling, Steady };
    struct Inbox;
    // What a track's bytes told as it was opened on the pool.
    struct Inspected {
        SharedTrackFile file;
        mp3::TagLayout tags;
        LengthFacts length;
        std::optional<TrackFormat> format;
        // Its wavparse is to be pushed (odd_wave_data, zeroed_wave_tail).
        bool wavePushed = false;
        QString refusal;
    };
    // The next track's first data in the output, not heard yet.
    struct JoinInOutput {
        quint64 serial = 0;
        GstClockTime heardAt = 0;
    };
    // A track named by the player, and what its bytes told.
    struct Track {
        quint64 serial = 0;
        QByteArray localPath;
        QString shownName;
        Inspected inspected;
    };

    void usePipeline(std::unique_ptr<Pipeline> pipeline);
    void abandonPipeline();
    void inspectFile();
    static Inspected inspect(const QByteArray& localPath);
    void fileInspected(quint64 inspection, const Inspected& inspected);
    // Joining: playback_engine_joining.cpp
    void forgetNext();
    void nextInspected(quint64 inspection, Track next);
    void armJoinIfFits();
    void nextReachedOutput(quint64 serial, GstClockTime heardAt);
    void followJoinInOutput();
    void nextHeard(quint64 serial);
    void cancelHandedOverJoin();
    void endAtJoin();
    bool isWaitingForFile() const { return phase_ == Phase::Opening || phase_ == Phase::Prerolling; }
    void restart();
    void startPreroll();
    void prerollAfreshToPlay();
    void prerollDone();
    void takeOpenedAhead(quint64 serial, const QString& shownName);
    void answerOpen();
    void retellLength();
    TrackLength lengthNow();
    void countExactLength(const TrackLength& length);
    void enter(GstState wanted);
    void enterWanted();
    void fail(const QString& reason);
    // The sound output: playback_engine_output.cpp
    void failAsPosted(const QString& fallback);
    void loseOutput();
    void refuseOpen(const QString& reason);
    void restPipeline();
    void forgetFile();
    void cancelCount();
    void readBus();
    void handleMessage(GstMessage* message);
    void settle(const std::optional<SeekMachine::Settled>& settled);
    void refreshBalance();
    void readLevels();
    static void levelNotified(GObject*, GParamSpec*, gpointer inbox);

    const QString sinkDescription_;
    const ReportToPlayer report_;
    const std::shared_ptr<CurrentPlaybin> playbin_;
    QThreadPool& pool_;
    const std::shared_ptr<CoverArtFile> coverArt_;
    // What the pool and streaming threads hand back; emptied when the engine goes.
    std::shared_ptr<Inbox> inbox_;
    quint64 inspection_ = 0;
    quint64 nextInspection_ = 0;
    std::optional<Track> next_;
    std::unique_ptr<TrackJoin> join_;
    std::optional<JoinInOutput> joinInOutput_;
    QTimer* heardTimer_;
    QTimer* aheadTimer_;
    // The window named another next track (or none) after this one was handed over.
    bool nextUnwanted_ = false;
    std::unique_ptr<Pipeline> pipeline_;
    std::unique_ptr<QSocketNotifier> busNotifier_;
    SeekMachine seeks_{nullptr};
    StreamLevels levels_;
    BalanceRefresh balanceRefresh_;

    // The open track; a join makes the next one this. Its file is let go while stopped.
    Track track_;
    Phase phase_ = Phase::Closed;
    bool answered_ = false;
    // Opened ahead: not named by the player yet, its serial none of the player's.
    bool ahead_ = false;
    // Opened again after a stop: the name may lead to another file by now.
    bool reopened_ = false;
    GstState wanted_ = GST_STATE_PAUSED;
    // The stream has played since its preroll; until then, how long it has rested.
    bool streamStarted_ = false;
    QElapsedTimer restingSince_;
    std::optional<SeekMachine::Request> seekAfterPreroll_;
    std::optional<quint64> stopMove_;
    // The last stop or seek taken: an end read from the bus after it is stale.
    quint64 lastMove_ = 0;
    std::shared_ptr<std::atomic<bool>> countCancelled_;
};
