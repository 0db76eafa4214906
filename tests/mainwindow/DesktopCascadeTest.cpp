// Window > Cascade in the built editor on the test desktop: a document that
// shows its design view gets the same room as one that shows its source,
// and its page stays on the screen.
#include "DesignPageOnDesktop.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include <QRect>

#include <gtest/gtest.h>

#include <optional>

namespace {

using DesktopCascade = DesignPageOnDesktop;

TEST_F(DesktopCascade, ADocumentInItsDesignViewGetsTheRoomOfOneInItsSource)
{
    const QString design = TestSupport::writeFile(QStringLiteral("design.html"), kPage);
    const QString source = TestSupport::writeFile(QStringLiteral("source.html"), kPage);
    DesktopProgram editor(QStringLiteral("Dalvex"), {design, source});
    ASSERT_FALSE(window(kMainTitle, editor).isEmpty());
    ASSERT_TRUE(treeHas(editor, QStringLiteral("page tab | source.html")));
    // The first document (the first window in the tree, and so its view
    // tabs) shows its design view.
    ASSERT_TRUE(click(editor, QStringLiteral("page tab"), QStringLiteral("design.html")));
    ASSERT_TRUE(click(editor, QStringLiteral("page tab"), QStringLiteral("Design")));
    ASSERT_TRUE(screenShows(kPagePink)) << "the design view never showed the page";
    ASSERT_TRUE(editor.running());

    ASSERT_TRUE(click(editor, QStringLiteral("menu item"), QStringLiteral("Window")));
    ASSERT_TRUE(click(editor, QStringLiteral("menu item"), QStringLiteral("Casade")));
    ASSERT_TRUE(editor.running());
    // Cascaded: the windows no longer lie on one another.
    std::optional<QRect> inDesign;
    std::optional<QRect> inSource;
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] {
            inDesign = desktop.find(editor.processId(), QStringLiteral("frame"), design);
            inSource = desktop.find(editor.processId(), QStringLiteral("frame"), source);
            return inDesign && inSource && inDesign->topLeft() != inSource->topLeft();
        },
        TestSupport::kProgramCeilingMs))
        << "the windows were not cascaded";
    ASSERT_TRUE(inDesign && inSource);
    EXPECT_EQ(inDesign->size(), inSource->size());
    EXPECT_GT(inDesign->height(), 150);
    EXPECT_TRUE(screenShows(kPagePink)) << "the page is nowhere on the screen";
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(close(window(kMainTitle, editor)));
    EXPECT_TRUE(editor.endsCleanly());
}

} // namespace
