#pragma once

// What `Frameloom FILE...` opens once the window is up, and the files dropped
// on the window: the panel files are loaded and the pictures and clips
// imported, each as if the user
// had chosen it in the command's own dialog, so every question, limit and
// message of those commands applies. Names that are no file are said in
// words, in one box and on standard error.

#include "appcore/window_command_line.h"

namespace frameloom {

class MainWindow;

// Loads each of files.panelFiles in turn by the Open command, then imports
// files.sources by the current work mode's command (the movie mode's when
// none is chosen yet), each with its open dialog answered by the files. A
// command that is not enabled opens nothing.
void OpenCommandLineFiles(MainWindow& window, const StartupFiles& files);

}  // namespace frameloom
