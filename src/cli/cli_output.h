#pragma once

// Printing for the headless front end: one line at a time, in the locale's
// encoding, so file names come out as the shell gave them.

#include "panelfile/size_limit_reporter.h"

#include <QString>

#include <cstdio>

namespace frameloom {

void PrintLine(std::FILE* out, const QString& line);

// Prints the writer's size-limit warning for fileName on stderr and remembers
// that it did, so a command can tell a refusal for size from other failures.
class PrintingSizeLimitReporter : public SizeLimitReporter {
public:
    explicit PrintingSizeLimitReporter(const QString& fileName) : fileName_(fileName) {}
    void ReportSizeLimit(PanelFileKind kind, qint64 fileSize, qint64 limit) override;
    bool Reported() const { return reported_; }

private:
    QString fileName_;
    bool reported_ = false;
};

}  // namespace frameloom
