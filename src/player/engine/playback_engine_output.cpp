// PlaybackEngine: the sound output lost under a file, or none to be had.
#include "player/engine/playback_engine.h"

#include "player/engine/gst_error_text.h"
#include "player/engine/sound_output_failure.h"

// A failed state change: its element posts why, possibly after the failure is returned.
void PlaybackEngine::failAsPosted(const QString& fallback)
{
    const gst::MessagePtr error = pipeline_->postedError();
    if (error && isSoundOutputError(error.get()))
        loseOutput();
    else
        fail(error ? gstErrorText(error.get()) : fallback);
}

// Nothing plays on over silence. From NULL the output is looked for and
// connected afresh on the next Play, so one that is back by then is heard.
void PlaybackEngine::loseOutput()
{
    const quint64 serial = track_.serial;
    const QString text = answered_ ? soundOutputLostText(track_.shownName) : noSoundOutputText(track_.shownName);
    cancelCount();
    restPipeline();
    pipeline_->changeTo(GST_STATE_NULL);
    forgetFile();
    report_(engine_report::NoSoundOutput{serial, text});
}
