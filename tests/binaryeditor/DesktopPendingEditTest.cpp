// A value typed into the edit cell of the built binary editor, on a desktop
// as a person has one, outlives the windows opened over the page: it is
// stored before the window opens, so the cell still shows it afterwards and
// the close asks about it.
#include "TarvikOnDesktop.h"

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
    ASSERT_EQ(RealDesktop::shared().missing(), QString());
    const QByteArray before(300, 'H'); // every byte 48
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = TestSupport::writeFile(QStringLiteral("typed.bin"), before);
        TarvikOn run(file);
        ASSERT_FALSE(run.window.isEmpty()) << run.tarvik.output().toStdString();
        ASSERT_TRUE(run.treeHas(QStringLiteral("label | 300 bytes")));
        ASSERT_TRUE(run.tarvik.running());

        // Edit mode, "EE" typed over the first byte's "48" and shown.
        ASSERT_TRUE(run.click(QStringLiteral("menu item"), QStringLiteral("Edit")));
        ASSERT_TRUE(run.click(QStringLiteral("menu item"), QStringLiteral("Edit Mode")));
        ASSERT_TRUE(run.treeHas(QStringLiteral("label | Edit Mode")));
        ASSERT_TRUE(run.treeHas(QStringLiteral("| 48")));
        ASSERT_TRUE(run.type(QStringLiteral("EE")));
        ASSERT_TRUE(run.treeHas(QStringLiteral("| EE")));
        ASSERT_TRUE(run.tarvik.running());

        // Options > Preferences..., left by the case's buttons.
        ASSERT_TRUE(run.click(QStringLiteral("menu item"), QStringLiteral("Options")));
        ASSERT_TRUE(run.click(QStringLiteral("menu item"), QStringLiteral("Preferences...")));
        ASSERT_TRUE(run.treeHas(QStringLiteral("dialog | Quorbel BinEditor - Preferences")));
        ASSERT_TRUE(run.tarvik.running());
        for (const QString &keys : c.keys) {
            ASSERT_TRUE(run.key(keys));
            ASSERT_TRUE(run.tarvik.running());
        }
        ASSERT_TRUE(run.treeLacks(QStringLiteral("Quorbel BinEditor - Preferences")));

        // The cell still shows the typed value.
        ASSERT_TRUE(run.treeHas(QStringLiteral("| EE")));
        ASSERT_TRUE(run.tarvik.running());

        // The close asks about the changed byte; Yes saves it into the file.
        ASSERT_TRUE(run.keyToWindow(QStringLiteral("alt+F4")));
        ASSERT_TRUE(run.treeHas(QStringLiteral("Byte(s) changed; save to file"))) << run.tarvik.output().toStdString();
        ASSERT_TRUE(run.tarvik.running());
        ASSERT_TRUE(run.click(QStringLiteral("push button"), QStringLiteral("Yes")));
        ASSERT_TRUE(run.treeHas(QStringLiteral("dialog | Save As")));
        ASSERT_TRUE(run.key(QStringLiteral("Return")));
        ASSERT_TRUE(run.treeHas(QStringLiteral("Do you want to replace it?")));
        ASSERT_TRUE(run.click(QStringLiteral("push button"), QStringLiteral("Yes")));
        EXPECT_TRUE(run.tarvik.endsCleanly());
        QByteArray expected = before;
        expected[0] = char(0xEE);
        EXPECT_EQ(TestSupport::readFile(file), expected);
    }
}

} // namespace
