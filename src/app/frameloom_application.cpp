/*
 * Passes events on through a catch-all that runs one process-wide handler, and gives Qt the
 * desktop name at construction.
 */
#include "app/frameloom_application.h"

namespace frameloom {

namespace {
std::function<void()>& fatalHandler()
{
    static std::function<void()> handler;
    return handler;
}
}  // namespace

void SetFatalErrorHandler(std::function<void()> handler)
{
    fatalHandler() = std::move(handler);
}

QString DesktopFileName()
{
    return QStringLiteral(FRAMELOOM_APP_ID);
}

FrameloomApplication::FrameloomApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setDesktopFileName(DesktopFileName());
}

bool FrameloomApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (fatalHandler())
            fatalHandler()();
        // With no handler installed the exception stops here, and the event counts as not handled.
        return false;
    }
}

}  // namespace frameloom
