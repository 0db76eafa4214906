// The built editor's design view on the test desktop: what reaches the file
// when the view tab changes by another way than the mouse, and what a plain
// click does to the document's change mark.
#include "EditorOnDesktop.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kMainTitle = QStringLiteral("^Quorbel Editor Professional");
// The background of the test pages: no part of the editor itself has it.
const QColor kPagePink(0xd0, 0x40, 0x80);

const QByteArray kPage = "<!DOCTYPE html>\n<html>\n<head><title>Tabs</title></head>\n"
                         "<body style=\"background:#d04080\">\n<p class=\"first\">Hello there</p>\n"
                         "<P>Second</P>\n</body>\n</html>\n";

class DesktopDesignView : public EditorOnDesktop
{
protected:
    // The page in the design view, and a click into its first paragraph.
    void designViewWithCaret(DesktopProgram &editor)
    {
        ASSERT_TRUE(click(editor, QStringLiteral("page tab"), QStringLiteral("Design")));
        ASSERT_TRUE(screenShows(kPagePink)) << "the design view never showed the page";
        ASSERT_TRUE(editor.running());
        const std::optional<QRect> page = desktop.find(editor.processId(), QStringLiteral("document web"), QString());
        ASSERT_TRUE(page.has_value());
        ASSERT_TRUE(desktop.xdotool({QStringLiteral("mousemove"), QString::number(page->x() + 40),
                                     QString::number(page->y() + 17), QStringLiteral("click"), QStringLiteral("1")}));
        ASSERT_TRUE(editor.running());
    }
};

} // namespace

// A screen reader changes the view tab through the tab's accessible action,
// without a mouse or a key: the word typed in the design view comes along.
TEST_F(DesktopDesignView, AWordTypedGoesAlongWhenTheViewTabChangesThroughItsAccessibleAction)
{
    const QString path = TestSupport::writeFile(QStringLiteral("tabs.html"), kPage);
    DesktopProgram editor(QStringLiteral("Dalvex"), {path});
    ASSERT_FALSE(window(QStringLiteral("tabs\\.html"), editor).isEmpty());
    ASSERT_NO_FATAL_FAILURE(designViewWithCaret(editor));
    ASSERT_TRUE(key(QStringLiteral("End")));
    ASSERT_TRUE(type(QStringLiteral(" added")));
    ASSERT_TRUE(treeHas(editor, QStringLiteral("page tab | tabs.html *")));
    ASSERT_TRUE(editor.running());

    ASSERT_TRUE(desktop.doAction(editor.processId(), QStringLiteral("page tab"), QStringLiteral("Edit"),
                                 QStringLiteral("press")));
    ASSERT_TRUE(editor.running());
    EXPECT_TRUE(treeHas(editor, QStringLiteral("<p class=\"first\">Hello there added</p>")));
    ASSERT_TRUE(key(QStringLiteral("ctrl+s")));
    QByteArray expected = kPage;
    expected.replace("Hello there</p>", "Hello there added</p>");
    EXPECT_TRUE(
        TestSupport::waitUntil([&] { return TestSupport::readFile(path) == expected; }, TestSupport::kProgramCeilingMs))
        << TestSupport::readFile(path).toStdString();
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(close(window(kMainTitle, editor)));
    EXPECT_TRUE(editor.endsCleanly());
}

// A click that changes nothing leaves the document unmarked: its tab has no
// "*" and it closes without asking to save.
TEST_F(DesktopDesignView, APlainClickLeavesTheDocumentUnchanged)
{
    const QString path = TestSupport::writeFile(QStringLiteral("click.html"), kPage);
    DesktopProgram editor(QStringLiteral("Dalvex"), {path});
    ASSERT_FALSE(window(QStringLiteral("click\\.html"), editor).isEmpty());
    ASSERT_NO_FATAL_FAILURE(designViewWithCaret(editor));
    ASSERT_TRUE(key(QStringLiteral("End")));
    ASSERT_TRUE(editor.running());
    EXPECT_TRUE(treeHas(editor, QStringLiteral("page tab | click.html")));
    const QStringList tree = desktop.accessibleTree(editor.processId());
    EXPECT_FALSE(std::any_of(tree.begin(), tree.end(), [](const QString &line) {
        return line.contains(QStringLiteral("click.html *"));
    })) << tree.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(editor.running());
    // Closing asks nothing (the click and the key reached the editor before
    // the closing key did): the editor ends by itself.
    ASSERT_TRUE(close(window(kMainTitle, editor)));
    EXPECT_TRUE(editor.endsCleanly());
    EXPECT_FALSE(desktop.hasWindow(QStringLiteral("^Save$")));
    EXPECT_EQ(TestSupport::readFile(path), kPage);
}
