#pragma once

// BusyCursor: the application shows the wait cursor from construction until
// Restore() or destruction, whichever comes first, also when the work it
// covers ends with an exception.

#include <QCursor>
#include <QGuiApplication>

namespace frameloom {

class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { Restore(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    void Restore()
    {
        if (active_)
            QGuiApplication::restoreOverrideCursor();
        active_ = false;
    }

private:
    bool active_ = true;
};

}  // namespace frameloom
