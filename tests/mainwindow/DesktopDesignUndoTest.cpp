// Undo in the built editor's design view on the test desktop: an undo that
// brings the page back to the text last saved (or loaded) leaves the
// document unchanged, as the source view's undo does.
#include "DesignPageOnDesktop.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using DesktopDesignUndo = DesignPageOnDesktop;

// A word typed and taken back by Ctrl+Z: the tab has no "*" and the editor
// closes without asking; the file keeps its bytes and has no copy.
TEST_F(DesktopDesignUndo, AnUndoBackToTheLoadedTextLeavesTheDocumentUnchanged)
{
    const QString path = TestSupport::writeFile(QStringLiteral("undo.html"), kPage);
    DesktopProgram editor(QStringLiteral("Dalvex"), {path});
    ASSERT_FALSE(window(QStringLiteral("undo\\.html"), editor).isEmpty());
    ASSERT_NO_FATAL_FAILURE(designViewWithCaret(editor));
    ASSERT_TRUE(key(QStringLiteral("End")));
    ASSERT_TRUE(type(QStringLiteral(" zebra")));
    ASSERT_TRUE(tabMarked(editor, QStringLiteral("undo.html")));
    ASSERT_TRUE(editor.running());

    ASSERT_TRUE(key(QStringLiteral("ctrl+z")));
    EXPECT_TRUE(tabUnmarked(editor, QStringLiteral("undo.html")));
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(close(window(kMainTitle, editor)));
    EXPECT_TRUE(editor.endsCleanly());
    EXPECT_FALSE(desktop.hasWindow(QStringLiteral("^Save$")));
    EXPECT_EQ(TestSupport::readFile(path), kPage);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".auto")));
}

} // namespace
