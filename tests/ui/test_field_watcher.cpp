// Key releases and focus loss of an input field reach their callbacks, and
// nothing does while the field's signals are blocked.

#include "ui/field_watcher.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

void Send(QLineEdit& field, QEvent::Type type)
{
    // Each kind of event needs its own class, because Qt handlers cast an event according to its
    // type.
    if (type == QEvent::FocusOut) {
        QFocusEvent event(QEvent::FocusOut);
        QCoreApplication::sendEvent(&field, &event);
    } else {
        QKeyEvent event(type, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
        QCoreApplication::sendEvent(&field, &event);
    }
}

TEST(WatchField, ReportsKeyReleasesAndFocusLossUnlessSignalsAreBlocked)
{
    QLineEdit field;
    int keyUps = 0;
    int leaves = 0;
    WatchField(
        &field, [&] { ++keyUps; }, [&] { ++leaves; });

    Send(field, QEvent::KeyPress);
    EXPECT_EQ(keyUps, 0) << "a press is not a release";
    Send(field, QEvent::KeyRelease);
    Send(field, QEvent::FocusOut);
    EXPECT_EQ(keyUps, 1);
    EXPECT_EQ(leaves, 1);

    {
        // Blocking signals does not stop sendEvent from delivering, so the watcher itself has to
        // respect the block. The scope ends the block before the counts are compared with their
        // earlier values.
        const QSignalBlocker quiet(field);
        Send(field, QEvent::KeyRelease);
        Send(field, QEvent::FocusOut);
    }
    EXPECT_EQ(keyUps, 1);
    EXPECT_EQ(leaves, 1);
}

TEST(WatchField, AnEmptyCallbackIsSkipped)
{
    QLineEdit field;
    int keyUps = 0;
    WatchField(&field, [&] { ++keyUps; });
    // The focus loss goes first, with no callback to take it; the release after it must still be
    // counted, so skipping must not end the watch.
    Send(field, QEvent::FocusOut);
    Send(field, QEvent::KeyRelease);
    EXPECT_EQ(keyUps, 1);
}

}  // namespace
}  // namespace frameloom
