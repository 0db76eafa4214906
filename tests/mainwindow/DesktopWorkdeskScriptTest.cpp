// The workdesk's Script page in the built editor on the test desktop: a
// script typed there is asked about at the editor's end, whichever way the
// user ends it, as the page's New and Load ask about it. The editor is
// checked to be running after every step.
#include "EditorOnDesktop.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

const QString kMainTitle = QStringLiteral("^Quorbel Editor Professional");
const QString kQuestion = QStringLiteral("label | Do you want to save changes to the current script?");
const QString kScript = QStringLiteral("Dim greeting");

enum class Way { FileExit, WindowManagerClose };

class DesktopWorkdeskScript : public EditorOnDesktop
{
protected:
    // The editor with a text file open and a script typed on the Script page.
    void startWithTypedScript(std::unique_ptr<DesktopProgram> &editor)
    {
        const QString notes = TestSupport::writeFile(QStringLiteral("notes.txt"), "notes\n");
        editor = std::make_unique<DesktopProgram>(QStringLiteral("Dalvex"), QStringList{notes});
        ASSERT_FALSE(window(QStringLiteral("notes\\.txt"), *editor).isEmpty());
        ASSERT_TRUE(click(*editor, QStringLiteral("page tab"), QStringLiteral("Script")));
        ASSERT_TRUE(editor->running());
        ASSERT_TRUE(type(kScript));
        ASSERT_TRUE(treeHas(*editor, kScript)) << "the Script page never showed the typed script";
        ASSERT_TRUE(editor->running());
    }

    // Ends the editor as the user does; true once the way was taken.
    bool end(DesktopProgram &editor, Way way)
    {
        if (way == Way::WindowManagerClose)
            return close(window(kMainTitle, editor));
        return click(editor, QStringLiteral("menu item"), QStringLiteral("File"))
               && click(editor, QStringLiteral("menu item"), QStringLiteral("Exit"));
    }

    // Waits for the script's save question and answers it with the button.
    bool answer(DesktopProgram &editor, const QString &button)
    {
        return treeHas(editor, kQuestion) && click(editor, QStringLiteral("push button"), button);
    }

    bool questionGone()
    {
        return TestSupport::waitUntil([&] { return !desktop.hasWindow(QStringLiteral("^Save$")); },
                                      TestSupport::kProgramCeilingMs);
    }
};

const struct {
    const char *what;
    Way way;
} kWays[] = {
    {"File > Exit", Way::FileExit},
    {"the window manager's close", Way::WindowManagerClose},
};

// Cancel keeps the editor open with the script and the document; asked
// again, Yes saves the script where the user names it, and the editor ends.
TEST_F(DesktopWorkdeskScript, CancelKeepsTheEditorOpenAndYesSavesTheScriptAsThePagesSaveDoes)
{
    int round = 0;
    for (const auto &w : kWays) {
        SCOPED_TRACE(w.what);
        std::unique_ptr<DesktopProgram> editor;
        ASSERT_NO_FATAL_FAILURE(startWithTypedScript(editor));

        ASSERT_TRUE(end(*editor, w.way));
        ASSERT_TRUE(answer(*editor, QStringLiteral("Cancel")));
        ASSERT_TRUE(questionGone());
        ASSERT_TRUE(editor->running());
        EXPECT_TRUE(treeHas(*editor, QStringLiteral("page tab | notes.txt")));
        EXPECT_TRUE(treeHas(*editor, kScript));
        ASSERT_TRUE(editor->running());

        ASSERT_TRUE(end(*editor, w.way));
        ASSERT_TRUE(answer(*editor, QStringLiteral("Yes")));
        // The script has no file yet: the page's Save As dialog names one.
        ASSERT_FALSE(window(QStringLiteral("^Save As$"), *editor).isEmpty());
        ASSERT_TRUE(editor->running());
        const QString saved = TestSupport::path(QStringLiteral("kept%1.vbs").arg(++round));
        ASSERT_TRUE(type(saved));
        ASSERT_TRUE(treeHas(*editor, saved)) << "the name never reached the dialog";
        ASSERT_TRUE(key(QStringLiteral("Return")));
        EXPECT_TRUE(editor->endsCleanly());
        EXPECT_EQ(TestSupport::readFile(saved), kScript.toUtf8());
        EXPECT_FALSE(desktop.hasWindow(kMainTitle));
    }
}

// No drops the script and the editor ends; nothing is written.
TEST_F(DesktopWorkdeskScript, NoEndsTheEditorWithoutTheScript)
{
    for (const auto &w : kWays) {
        SCOPED_TRACE(w.what);
        std::unique_ptr<DesktopProgram> editor;
        ASSERT_NO_FATAL_FAILURE(startWithTypedScript(editor));
        ASSERT_TRUE(end(*editor, w.way));
        ASSERT_TRUE(answer(*editor, QStringLiteral("No")));
        EXPECT_TRUE(editor->endsCleanly());
        EXPECT_FALSE(desktop.hasWindow(QStringLiteral("^Save As$")));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !desktop.hasWindow(kMainTitle); }));
    }
}

// Asked to end from outside (SIGTERM, as the session ends), the editor asks
// nothing and ends, also while the script's question is open.
TEST_F(DesktopWorkdeskScript, AnEndAskedForFromOutsideIsNotHeldUpByTheScriptsQuestion)
{
    for (const bool questionOpen : {false, true}) {
        SCOPED_TRACE(questionOpen ? "the question open" : "no question open");
        std::unique_ptr<DesktopProgram> editor;
        ASSERT_NO_FATAL_FAILURE(startWithTypedScript(editor));
        if (questionOpen) {
            ASSERT_TRUE(end(*editor, Way::FileExit));
            ASSERT_TRUE(treeHas(*editor, kQuestion));
            ASSERT_TRUE(editor->running());
        }
        ::kill(pid_t(editor->processId()), SIGTERM);
        EXPECT_TRUE(editor->endsCleanly());
        EXPECT_FALSE(desktop.hasWindow(QStringLiteral("^Save As$")));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !desktop.hasWindow(kMainTitle); }));
    }
}

} // namespace
