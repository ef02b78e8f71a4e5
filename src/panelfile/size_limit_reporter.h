#pragma once

// How the writer tells its caller that an assembled file is over its kind's
// size limit. The window shows its warning box; the headless front end prints
// a line. The writer calls it at most once per write and has written nothing
// when it does.

#include "panelfile/panel_file_kind.h"

namespace frameloom {

class SizeLimitReporter {
public:
    virtual ~SizeLimitReporter() = default;
    // fileSize is the would-be size of the whole file in bytes; limit the
    // kind's limit (fileSize > limit).
    virtual void ReportSizeLimit(PanelFileKind kind, qint64 fileSize, qint64 limit) = 0;
};

}  // namespace frameloom
