#pragma once

// Printing for the headless front end: one line at a time, in the locale's
// encoding, so file names come out as the shell gave them.

#include <QString>

#include <cstdio>

namespace frameloom {

void PrintLine(std::FILE* out, const QString& line);

}  // namespace frameloom
