#pragma once

// Printing for the headless front end: one line at a time, UTF-8, with file
// names as the shell gave them (their bytes, also those that are not UTF-8).

#include "panelfile/size_limit_reporter.h"

#include <QString>

#include <cstdio>

namespace frameloom {

void PrintLine(std::FILE* out, const QString& line);

// "NAME: what is wrong with it", in words, for a source whose test load gave
// code (an ImportError or an EngineResult). A file that is missing or that
// may not be read is said to be so, whatever code the loader gave.
QString SourceProblem(const QString& fileName, int code);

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
