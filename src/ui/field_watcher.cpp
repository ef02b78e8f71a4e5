/*
 * Routes two kinds of widget events to callbacks through an event filter that lives as a child of
 * the watched field.
 */
#include "ui/field_watcher.h"

#include <QEvent>
#include <QWidget>

namespace frameloom {

namespace {

class FieldWatcher final : public QObject {
public:
    FieldWatcher(QWidget* field, std::function<void()> keyUp, std::function<void()> leave)
        : QObject(field), keyUp_(std::move(keyUp)), leave_(std::move(leave))
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->signalsBlocked()) {
            if (event->type() == QEvent::KeyRelease && keyUp_)
                keyUp_();
            else if (event->type() == QEvent::FocusOut && leave_)
                leave_();
        }
        // The base filter returns false, so the field still handles the event after the callback
        // has run.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> keyUp_;
    std::function<void()> leave_;
};

}  // namespace

void WatchField(QWidget* field, std::function<void()> keyUp, std::function<void()> leave)
{
    // Ownership passes to field as QObject parent, which deletes the watcher with itself.
    new FieldWatcher(field, std::move(keyUp), std::move(leave));
}

}  // namespace frameloom
