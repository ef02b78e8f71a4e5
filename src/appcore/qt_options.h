#pragma once
// The options every Qt program takes (-platform, -style, -display, ...), as
// Qt's documentation lists them. The application object takes them out of
// the command line, but it cannot be made without a display; knowing them,
// the program checks its own command line before, so a wrong option is said
// without a display, and --help-all can list them.

#include <QString>
#include <QStringList>

#include <span>

namespace frameloom {

struct QtOption {
    const char* name;       // without the dash: "platform"
    const char* valueName;  // null for a flag
    const char* description;
};

std::span<const QtOption> QtOptions();

// arguments (the program's name first) without Qt's options and their
// values, in any of the forms Qt takes: "-style X", "-style=X", "--style X".
// Everything after "--" is kept: file names follow.
QStringList WithoutQtOptions(const QStringList& arguments);

// Qt's options as a help section ("Qt's own options:" and one line each).
QString QtOptionsHelp();

}  // namespace frameloom
