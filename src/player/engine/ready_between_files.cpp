#include "player/engine/ready_between_files.h"

#include "player/engine/pipeline.h"

namespace {
// Far more than a change to READY takes, even on a loaded machine.
constexpr std::chrono::milliseconds kStuckChangeBound{2000};
}

bool restBetweenFiles(Pipeline& pipeline, QThreadPool& pool)
{
    const bool fresh = pipeline.lastChangeFailed() || pipeline.playsIntoFallbackOutput();
    return pipeline.changeWithin(fresh ? GST_STATE_NULL : GST_STATE_READY, pool, kStuckChangeBound);
}
