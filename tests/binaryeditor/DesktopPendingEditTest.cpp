// A value typed into the edit cell of the built binary editor, on a desktop
// as a person has one, outlives the windows opened over the page: it is
// stored before the window opens, so the cell still shows it afterwards and
// the close asks about it.
#include "support/RealDesktop.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(TarvikPendingEdit, AByteBeingTypedOutlivesPreferencesLeftByCancelExitOrApply)
{
    struct Case {
        const char *what;
        QStringList keys; // the buttons' keys pressed in the Preferences window, in order
    } cases[] = {
        {"Cancel", {QStringLiteral("alt+c")}},
        {"Exit", {QStringLiteral("alt+x")}},
        {"Apply, then Exit", {QStringLiteral("alt+a"), QStringLiteral("alt+x")}},
    };
    RealDesktop &desktop = RealDesktop::shared();
    ASSERT_EQ(desktop.missing(), QString());
    const QByteArray before(300, 'H'); // every byte 48
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = TestSupport::writeFile(QStringLiteral("typed.bin"), before);
        DesktopProgram tarvik(QStringLiteral("Tarvik"), {file});
        const auto treeHas = [&](const QString &line) {
            return TestSupport::waitUntil(
                [&] { return desktop.accessibleTree(tarvik.processId()).join(QLatin1Char('\n')).contains(line); },
                TestSupport::kProgramCeilingMs);
        };
        const auto click = [&](const QString &role, const QString &name) {
            return TestSupport::waitUntil([&] { return desktop.click(tarvik.processId(), role, name); },
                                          TestSupport::kProgramCeilingMs);
        };
        const QString window = desktop.waitForWindow(QStringLiteral("^Orvane Quorbel BinEditor$"));
        ASSERT_FALSE(window.isEmpty()) << tarvik.output().toStdString();
        ASSERT_TRUE(treeHas(QStringLiteral("label | 300 bytes")));
        ASSERT_TRUE(tarvik.running());

        // Edit mode, "EE" typed over the first byte's "48" and shown.
        ASSERT_TRUE(click(QStringLiteral("menu item"), QStringLiteral("Edit")));
        ASSERT_TRUE(click(QStringLiteral("menu item"), QStringLiteral("Edit Mode")));
        ASSERT_TRUE(treeHas(QStringLiteral("label | Edit Mode")));
        ASSERT_TRUE(treeHas(QStringLiteral("| 48")));
        ASSERT_TRUE(desktop.xdotool(
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("EE")}));
        ASSERT_TRUE(treeHas(QStringLiteral("| EE")));
        ASSERT_TRUE(tarvik.running());

        // Options > Preferences..., left by the case's buttons.
        ASSERT_TRUE(click(QStringLiteral("menu item"), QStringLiteral("Options")));
        ASSERT_TRUE(click(QStringLiteral("menu item"), QStringLiteral("Preferences...")));
        ASSERT_TRUE(treeHas(QStringLiteral("dialog | Quorbel BinEditor - Preferences")));
        ASSERT_TRUE(tarvik.running());
        for (const QString &keys : c.keys) {
            ASSERT_TRUE(desktop.xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}));
            ASSERT_TRUE(tarvik.running());
        }
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] {
                return !desktop.accessibleTree(tarvik.processId())
                            .join(QLatin1Char('\n'))
                            .contains(QStringLiteral("Quorbel BinEditor - Preferences"));
            },
            TestSupport::kProgramCeilingMs));

        // The cell still shows the typed value.
        ASSERT_TRUE(treeHas(QStringLiteral("| EE")));
        ASSERT_TRUE(tarvik.running());

        // The close asks about the changed byte; Yes saves it into the file.
        ASSERT_TRUE(
            desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window, QStringLiteral("key"),
                             QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")}));
        ASSERT_TRUE(treeHas(QStringLiteral("Byte(s) changed; save to file"))) << tarvik.output().toStdString();
        ASSERT_TRUE(tarvik.running());
        ASSERT_TRUE(click(QStringLiteral("push button"), QStringLiteral("Yes")));
        ASSERT_TRUE(treeHas(QStringLiteral("dialog | Save As")));
        ASSERT_TRUE(
            desktop.xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Return")}));
        ASSERT_TRUE(treeHas(QStringLiteral("Do you want to replace it?")));
        ASSERT_TRUE(click(QStringLiteral("push button"), QStringLiteral("Yes")));
        EXPECT_TRUE(tarvik.endsCleanly());
        QByteArray expected = before;
        expected[0] = char(0xEE);
        EXPECT_EQ(TestSupport::readFile(file), expected);
    }
}

} // namespace
