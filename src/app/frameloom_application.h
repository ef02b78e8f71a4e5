#pragma once

// FrameloomApplication: the application object. An exception escaping any
// event handler is caught here and handed to the fatal-error handler the main
// window installs when it is built, instead of ending the program
// without a word. It names the program to the desktop (the desktop entry's
// name, Wayland's app id) before any window exists.

#include <QApplication>

#include <functional>

namespace frameloom {

// The name of the desktop entry without ".desktop": the app id a Wayland
// compositor and the dock know the windows by.
QString DesktopFileName();

class FrameloomApplication : public QApplication {
public:
    FrameloomApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// The handler of unhandled failures; empty for none. Installed by the main
// window, cleared when it is destroyed.
void SetFatalErrorHandler(std::function<void()> handler);

}  // namespace frameloom
