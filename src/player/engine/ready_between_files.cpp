#include "player/engine/ready_between_files.h"

#include "player/engine/pipeline.h"

void restBetweenFiles(Pipeline& pipeline)
{
    if (pipeline.lastChangeFailed() || pipeline.playsIntoFallbackOutput()
        || pipeline.changeTo(GST_STATE_READY) == GST_STATE_CHANGE_FAILURE)
        pipeline.changeTo(GST_STATE_NULL);
}
