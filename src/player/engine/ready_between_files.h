#pragma once

class Pipeline;
class QThreadPool;

// Between files the pipeline rests in READY: from NULL, playsink in GStreamer
// 1.22 rebuilds its audio chain and leaks an element each time (about 4 KiB
// per file, bench/track_starts.sh). After a failed or refused change the
// elements are in mixed states, and a fake output stands in for a missing one
// until NULL: then NULL, so the next file starts from fresh elements and
// looks for a real output again. False when a streaming thread stuck in a
// read (a share that hangs mid-track) holds the change past a bound: the
// change goes on, on the pool, and the pipeline is the caller's to abandon.
bool restBetweenFiles(Pipeline& pipeline, QThreadPool& pool);
