#pragma once

// A write past the file size limit (ulimit -f, RLIMIT_FSIZE) kills the
// process by SIGXFSZ, without a word and with the temporary file left,
// unless the signal is ignored. Ignored, the write fails with EFBIG ("File
// too large"), which every writer reports and recovers from as from a full
// disk. Each program calls this before it writes anything.

namespace frameloom {

void IgnoreFileSizeSignal();

}  // namespace frameloom
