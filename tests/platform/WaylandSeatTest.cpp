// When the editor asks the Wayland compositor for a seat before it connects,
// and what the answer is: a headless compositor has none, and a compositor
// that is not there gives no answer.
#include "platform/WaylandSeat.h"

#include "support/TestSupport.h"
#include "support/WaylandDesktop.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

TEST(WaylandSeat, TheCompositorIsAskedOnlyOnWaylandAndOnlyWhereNothingIsTakenFromThePerson)
{
    // Only the first entry of a semicolon-separated platform list decides. An empty list falls
    // back to whether a Wayland display is named, and wayland-egl counts as Wayland even with no
    // display named. A handed-over connection or a chosen input method stops the asking on any
    // platform.
    struct Case {
        const char *what;
        QByteArray platform;
        bool displayNamed;
        bool connectionHandedOver;
        bool inputMethodChosen;
        bool asked;
    } cases[] = {
        {"the wayland platform", "wayland", true, false, false, true},
        {"the wayland-egl platform", "wayland-egl", false, false, false, true},
        {"wayland first of two", "wayland;xcb", true, false, false, true},
        {"xcb first of two", "xcb;wayland", true, false, false, false},
        {"no platform named, a Wayland display named", "", true, false, false, true},
        {"no platform named, no Wayland display", "", false, false, false, false},
        {"xcb", "xcb", true, false, false, false},
        {"offscreen", "offscreen", true, false, false, false},
        {"a connection handed over (it can be taken once)", "wayland", true, true, false, false},
        {"an input method chosen by the person", "wayland", true, false, true, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            WaylandSeat::compositorToBeAsked(c.platform, c.displayNamed, c.connectionHandedOver, c.inputMethodChosen),
            c.asked)
            << c.what;
}

// The environment variable, set for as long as this lives.
class DisplayNamed
{
public:
    // The current value is saved before it is replaced, so the destructor can put it back.
    explicit DisplayNamed(const QString &display) : m_saved(qgetenv("WAYLAND_DISPLAY"))
    {
        qputenv("WAYLAND_DISPLAY", display.toLocal8Bit());
    }
    // Restores the saved value on leaving scope, so later code sees the variable as it was.
    ~DisplayNamed() { qputenv("WAYLAND_DISPLAY", m_saved); }
    // Copying is off because each copy would restore the saved value again on its own destruction.
    DisplayNamed(const DisplayNamed &) = delete;
    DisplayNamed &operator=(const DisplayNamed &) = delete;

private:
    QByteArray m_saved;
};

TEST(WaylandSeat, AHeadlessCompositorOffersNoSeatAndACompositorThatIsNotThereGivesNoAnswer)
{
    // The compositor is shared by the tests. An empty answer from missing() is required before
    // anything is asked of it.
    WaylandDesktop &wayland = WaylandDesktop::shared();
    ASSERT_EQ(wayland.missing(), QString());
    {
        // WAYLAND_DISPLAY names the test compositor only inside this block. That compositor is
        // headless, so the answer holds false rather than being empty.
        const DisplayNamed headless(wayland.environment().value(QStringLiteral("WAYLAND_DISPLAY")));
        EXPECT_EQ(WaylandSeat::compositorOffersSeat(), std::optional<bool>(false));
    }
    // The path lies under the test folder, where nothing listens, so no connection can be made and
    // the result holds no value at all.
    const DisplayNamed nowhere(TestSupport::path(QStringLiteral("no-compositor-here")));
    EXPECT_EQ(WaylandSeat::compositorOffersSeat(), std::nullopt);
}

} // namespace
