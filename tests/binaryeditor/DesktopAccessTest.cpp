// The built binary editor as a screen reader and a keyboard meet it on a
// desktop (the accessibility bus): the byte panes, the edit cell and the
// Preferences colour boxes are named and act; a full cell that takes no digit
// says why; and at a large type size the last row of the page shows whole.
#include "TarvikOnDesktop.h"

#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

bool isInk(QRgb pixel)
{
    return qRed(pixel) < 96 && qGreen(pixel) < 96 && qBlue(pixel) < 96;
}

} // namespace

TEST(TarvikAccess, ThePanesTheCellAndTheColorBoxesAreNamedAndAFullCellSaysWhy)
{
    const QString file = TestSupport::writeFile(QStringLiteral("named.bin"), QByteArray(3000, 'S'));
    TarvikOn run(file);
    ASSERT_EQ(run.desktop.missing(), QString());
    ASSERT_FALSE(run.window.isEmpty()) << run.tarvik.output().toStdString();
    ASSERT_TRUE(run.treeHas(QStringLiteral("| Hex display")));
    ASSERT_TRUE(run.treeHas(QStringLiteral("| Character display")));
    ASSERT_TRUE(run.tarvik.running());

    // Edit mode: the cell is named and shows its byte.
    ASSERT_TRUE(run.click(QStringLiteral("menu item"), QStringLiteral("Edit")));
    ASSERT_TRUE(run.click(QStringLiteral("menu item"), QStringLiteral("Edit Mode")));
    ASSERT_TRUE(run.treeHas(QStringLiteral("text | Byte value in hex | 53")));
    ASSERT_TRUE(run.tarvik.running());

    // Overwrite off: the full cell refuses a third digit, with a word in the
    // status bar.
    ASSERT_TRUE(run.click(QStringLiteral("menu item"), QStringLiteral("Edit")));
    ASSERT_TRUE(run.click(QStringLiteral("menu item"), QStringLiteral("Overwrite in edit")));
    ASSERT_TRUE(run.tarvik.running());
    ASSERT_TRUE(run.type(QStringLiteral("7")));
    EXPECT_TRUE(run.treeHas(QStringLiteral("\"Overwrite in edit\" is off: delete or select a digit first.")))
        << run.tree().toStdString();
    EXPECT_TRUE(run.treeHas(QStringLiteral("text | Byte value in hex | 53")));
    ASSERT_TRUE(run.tarvik.running());

    // Preferences: each colour box is a named button a screen reader can
    // press; the colour picker opens.
    ASSERT_TRUE(run.click(QStringLiteral("menu item"), QStringLiteral("Options")));
    ASSERT_TRUE(run.click(QStringLiteral("menu item"), QStringLiteral("Preferences...")));
    ASSERT_TRUE(run.treeHas(QStringLiteral("dialog | Quorbel BinEditor - Preferences")));
    for (const char *name : {"Hex Display foreground color", "Hex Display background color",
                             "Chr Display foreground color", "Chr Display background color"})
        EXPECT_TRUE(run.treeHas(QStringLiteral("push button | ") + QLatin1String(name))) << name;
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            return run.desktop.doAction(run.tarvik.processId(), QStringLiteral("push button"),
                                        QStringLiteral("Chr Display background color"), QStringLiteral("Press"));
        },
        TestSupport::kProgramCeilingMs));
    EXPECT_TRUE(run.treeHas(QStringLiteral("Select Color"))) << run.tree().toStdString();
    ASSERT_TRUE(run.tarvik.running());
    ::kill(pid_t(run.tarvik.processId()), SIGTERM);
    EXPECT_TRUE(run.tarvik.endsCleanly());
}

TEST(TarvikAccess, AtALargeTypeSizeTheLastRowShownIsWhole)
{
    TestSupport::writeFile(ProgramFolder::path() + QStringLiteral("/Tarvik.ini"),
                           "[Misc Settings]\r\nChars In Row=12\r\nNum of Rows=20\r\n"
                           "[Font Settings]\r\nFont =Courier New, 24, 0, 0\r\n");
    const QString file = TestSupport::writeFile(QStringLiteral("large.bin"), QByteArray(5000, char(0x88)));
    TarvikOn run(file);
    ASSERT_EQ(run.desktop.missing(), QString());
    ASSERT_FALSE(run.window.isEmpty()) << run.tarvik.output().toStdString();
    ASSERT_TRUE(run.treeHas(QStringLiteral("| Hex display")));
    ASSERT_TRUE(run.tarvik.running());
    for (const QString &name : {QStringLiteral("Hex display"), QStringLiteral("Character display")}) {
        SCOPED_TRACE(name.toStdString());
        const std::optional<QRect> pane = run.desktop.find(run.tarvik.processId(), run.roleOf(name), name);
        ASSERT_TRUE(pane.has_value());
        const QImage screen = run.desktop.grab(QStringLiteral("0"));
        ASSERT_FALSE(screen.isNull());
        // The lowest line of ink in the pane, its frame left out.
        int lowest = -1;
        for (int y = pane->bottom() - 1; y > pane->top() && lowest < 0; --y) {
            for (int x = pane->left() + 2; x < pane->right() - 1; ++x) {
                if (isInk(screen.pixel(x, y))) {
                    lowest = y;
                    break;
                }
            }
        }
        ASSERT_GT(lowest, pane->top());
        EXPECT_LT(lowest, pane->bottom() - 1) << "the last row runs into the pane's bottom edge";
    }
    ASSERT_TRUE(run.tarvik.running());
    ::kill(pid_t(run.tarvik.processId()), SIGTERM);
    EXPECT_TRUE(run.tarvik.endsCleanly());
}
