#include "TestSupport.h"

#include "platform/KeyStateWatch.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The lock and Insert keys tell of a change, once per turn of the event
// loop however many of them come; other keys tell nothing.
TEST(KeyStateWatch, TheLockAndInsertKeysTellOfAChangeOnce)
{
    QLineEdit box;
    box.show();
    KeyStateWatch watch;
    QSignalSpy changes(&watch, &KeyStateWatch::changed);
    const struct {
        QList<Qt::Key> keys;
        int changes;
    } cases[] = {
        {{Qt::Key_Insert}, 1},
        {{Qt::Key_CapsLock, Qt::Key_NumLock, Qt::Key_Insert}, 1},
        {{Qt::Key_A, Qt::Key_Down, Qt::Key_Shift}, 0},
    };
    for (const auto &c : cases) {
        changes.clear();
        for (Qt::Key key : c.keys)
            QTest::keyClick(&box, key);
        // A sentinel posted after the keys: every change told is told by then.
        bool sentinel = false;
        QTimer::singleShot(0, [&] { sentinel = true; });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return sentinel; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(changes.count(), c.changes) << c.keys.size() << " keys, the first " << int(c.keys.first());
    }
    // Offscreen there is no desktop keyboard to watch.
    EXPECT_FALSE(watch.watchesDesktop());
}

// A key typed into a web page ends at objects of the web engine's own, not
// widgets: a lock key there is noticed too, and the receiver is not asked
// what it is.
TEST(KeyStateWatch, ALockKeyForAnObjectThatIsNoWidgetIsNoticed)
{
    QObject receiver;
    KeyStateWatch watch;
    QSignalSpy changes(&watch, &KeyStateWatch::changed);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier);
    QCoreApplication::sendEvent(&receiver, &press);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return changes.count() > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.count(), 1);
}

} // namespace
