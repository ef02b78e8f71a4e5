#pragma once

// What `Frameloom FILE...` opens once the window is up: the panel files
// named are loaded and the pictures and clips imported, each as if the user
// had chosen it in the command's own dialog, so every question, limit and
// message of those commands applies. Names that are no file are said in
// words, in one box and on standard error.

#include "appcore/window_command_line.h"

namespace frameloom {

class MainWindow;

// Loads each of files.panelFiles in turn with the load button, then imports
// files.sources with the button of the current work mode (the movie mode's
// when none is chosen yet). A command whose button is disabled opens nothing.
void OpenCommandLineFiles(MainWindow& window, const StartupFiles& files);

}  // namespace frameloom
