#pragma once

#include <QStringList>

namespace frameloom {

extern const char kInfoSynopsis[];
extern const char kInfoSummary[];

// info FILE: the kind code, the count field, each run's pictures with their
// sizes and the number of distinct palette indices the run uses, as text or
// with --json as one object. Exit 0, or 7 with a one-line reason on stderr
// when the file cannot be read.
int RunInfoCommand(const QStringList& arguments);

}  // namespace frameloom
