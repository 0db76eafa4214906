// Undo in the built editor's design view on the test desktop: an undo that
// brings the page back to the text last saved (or loaded) leaves the
// document unchanged, as the source view's undo does; one that does not
// reach that text keeps it changed.
#include "DesignPageOnDesktop.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class DesktopDesignUndo : public DesignPageOnDesktop
{
protected:
    // Ctrl+S, and the file then holds exactly the bytes expected.
    void savesWithCtrlS(DesktopProgram &editor, const QString &path, const QByteArray &expected)
    {
        ASSERT_TRUE(key(QStringLiteral("ctrl+s")));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(path) == expected; },
                                           TestSupport::kProgramCeilingMs))
            << TestSupport::readFile(path).toStdString();
        ASSERT_TRUE(editor.running());
    }
};

// A word typed and taken back by Ctrl+Z, by Edit > Undo or by the toolbar's
// Undo button: the page shows its text as loaded, the tab has no "*" and the
// editor closes without asking; the file keeps its bytes.
TEST_F(DesktopDesignUndo, AnUndoBackToTheLoadedTextLeavesTheDocumentUnchanged)
{
    const struct {
        const char *what;
        const char *role; // the accessible action pressed, or a key when null
        const char *name;
    } cases[] = {
        {"Ctrl+Z", nullptr, "ctrl+z"},
        {"Edit > Undo", "menu item", "Undo"},
        {"the toolbar's Undo", "push button", "Undo"},
    };
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("undo%1.html").arg(++round);
        const QString path = TestSupport::writeFile(name, kPage);
        DesktopProgram editor(QStringLiteral("Dalvex"), {path});
        ASSERT_FALSE(window(QRegularExpression::escape(name), editor).isEmpty());
        ASSERT_NO_FATAL_FAILURE(designViewWithCaret(editor));
        ASSERT_TRUE(key(QStringLiteral("End")));
        ASSERT_TRUE(type(QStringLiteral(" zebra")));
        ASSERT_TRUE(tabMarked(editor, name));
        ASSERT_TRUE(treeHas(editor, QStringLiteral("Hello there zebra")));
        ASSERT_TRUE(editor.running());

        if (c.role) {
            ASSERT_TRUE(desktop.doActionOnAny(editor.processId(), QString::fromLatin1(c.role),
                                              QString::fromLatin1(c.name), QStringLiteral("press")));
        } else {
            ASSERT_TRUE(key(QString::fromLatin1(c.name)));
        }
        EXPECT_TRUE(treeLacks(editor, QStringLiteral("zebra")));
        EXPECT_TRUE(tabUnmarked(editor, name));
        ASSERT_TRUE(editor.running());
        ASSERT_TRUE(close(window(kMainTitle, editor)));
        EXPECT_TRUE(editor.endsCleanly());
        EXPECT_FALSE(desktop.hasWindow(QStringLiteral("^Save$")));
        EXPECT_EQ(TestSupport::readFile(path), kPage);
        EXPECT_FALSE(QFile::exists(path + QStringLiteral(".auto")));
    }
}

// After a save, a word typed and undone leaves the saved text, unmarked; the
// next undo goes back past the save, to a text the file no longer holds: the
// document is changed, and closing asks to save it (No keeps the file).
TEST_F(DesktopDesignUndo, AnUndoThatDoesNotReachTheSavedTextKeepsTheDocumentChanged)
{
    const QString path = TestSupport::writeFile(QStringLiteral("past.html"), kPage);
    DesktopProgram editor(QStringLiteral("Dalvex"), {path});
    ASSERT_FALSE(window(QStringLiteral("past\\.html"), editor).isEmpty());
    ASSERT_NO_FATAL_FAILURE(designViewWithCaret(editor));
    ASSERT_TRUE(key(QStringLiteral("End")));
    ASSERT_TRUE(type(QStringLiteral(" zebra")));
    QByteArray saved = kPage;
    saved.replace("Hello there</p>", "Hello there zebra</p>");
    ASSERT_NO_FATAL_FAILURE(savesWithCtrlS(editor, path, saved));
    EXPECT_TRUE(tabUnmarked(editor, QStringLiteral("past.html")));

    // The caret moves away and back: the next word is an undo step of its own.
    ASSERT_TRUE(key(QStringLiteral("Home")));
    ASSERT_TRUE(key(QStringLiteral("End")));
    ASSERT_TRUE(type(QStringLiteral(" yak")));
    ASSERT_TRUE(tabMarked(editor, QStringLiteral("past.html")));
    ASSERT_TRUE(key(QStringLiteral("ctrl+z")));
    EXPECT_TRUE(treeLacks(editor, QStringLiteral("yak")));
    EXPECT_TRUE(tabUnmarked(editor, QStringLiteral("past.html")));
    ASSERT_TRUE(editor.running());

    ASSERT_TRUE(key(QStringLiteral("ctrl+z")));
    EXPECT_TRUE(treeLacks(editor, QStringLiteral("zebra")));
    EXPECT_TRUE(tabMarked(editor, QStringLiteral("past.html")));
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(close(window(kMainTitle, editor)));
    ASSERT_FALSE(desktop.waitForWindow(QStringLiteral("^Save$"), TestSupport::kProgramCeilingMs).isEmpty());
    ASSERT_TRUE(click(editor, QStringLiteral("push button"), QStringLiteral("No")));
    EXPECT_TRUE(editor.endsCleanly());
    EXPECT_EQ(TestSupport::readFile(path), saved);
}

} // namespace
