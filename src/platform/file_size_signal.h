#pragma once

// Under a file size limit (ulimit -f) the system ends a process whose write goes
// past it; ignored, the write fails with EFBIG like any other failed write.
void ignoreFileSizeSignal();
