#include "TestSupport.h"

#include "platform/KeyboardLocks.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

TEST(KeyboardLocks, ADesktopThatDoesNotTellGivesNoState)
{
    // The tests run without a window system of their own.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    const KeyboardLocks::State state = KeyboardLocks::current();
    EXPECT_FALSE(state.capsLock.has_value());
    EXPECT_FALSE(state.numLock.has_value());
}

} // namespace
