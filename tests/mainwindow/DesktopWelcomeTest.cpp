// The welcome dialog of the built editor on the test desktop, used without a
// mouse: a pane or a template chosen by the keys or by a screen reader's
// action shows as chosen, and OK acts on it.
#include "EditorOnDesktop.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kMainTitle = QStringLiteral("^Quorbel Editor Professional");
const QString kWelcomeTitle = QStringLiteral("^Welcome To Quorbel Editor Professional 3\\.0 Freeware$");

enum class Means { Keys, AccessibleActions };

struct ChoiceCase {
    const char *name;
    Means means;
};

const ChoiceCase kMeans[] = {{"keys", Means::Keys}, {"accessible actions", Means::AccessibleActions}};

class DesktopWelcome : public EditorOnDesktop
{
protected:
    // The editor started without a file, its welcome dialog up.
    void startWithTheWelcomeDialog(DesktopProgram &editor)
    {
        ASSERT_FALSE(window(kWelcomeTitle, editor).isEmpty());
        ASSERT_TRUE(editor.running());
        ASSERT_TRUE(treeHas(editor, QStringLiteral("label | Welcome")));
        ASSERT_TRUE(treeHas(editor, QStringLiteral("list item | New File")));
    }

    bool act(DesktopProgram &editor, const QString &role, const QString &name, const QString &action)
    {
        return TestSupport::waitUntil([&] { return desktop.doAction(editor.processId(), role, name, action); },
                                      TestSupport::kProgramCeilingMs);
    }

    // Chooses the pane list's entry (`row` counted from 0, the list starting
    // on the first): Down from entry to entry, each showing its heading, or
    // the entry's own accessible action.
    void choosePane(DesktopProgram &editor, Means means, const QStringList &entries, int row)
    {
        for (int at = 1; means == Means::Keys && at <= row; ++at) {
            ASSERT_TRUE(key(QStringLiteral("Down")));
            ASSERT_TRUE(editor.running());
            ASSERT_TRUE(treeHas(editor, QStringLiteral("label | ") + entries.at(at)));
        }
        if (means == Means::AccessibleActions) {
            ASSERT_TRUE(act(editor, QStringLiteral("list item"), entries.at(row), QStringLiteral("Toggle")));
        }
        ASSERT_TRUE(editor.running());
        ASSERT_TRUE(treeHas(editor, QStringLiteral("label | ") + entries.at(row)));
    }
    const QStringList panes{QStringLiteral("Welcome"), QStringLiteral("New Project"), QStringLiteral("New File")};
};

// "New File" chosen in the pane list: the heading and the page follow, and OK
// makes a text document.
TEST_F(DesktopWelcome, TheNewFilePaneChosenWithoutAMouseShowsAndOkMakesADocument)
{
    for (const ChoiceCase &c : kMeans) {
        SCOPED_TRACE(c.name);
        DesktopProgram editor(QStringLiteral("Dalvex"), {});
        ASSERT_NO_FATAL_FAILURE(startWithTheWelcomeDialog(editor));
        ASSERT_NO_FATAL_FAILURE(choosePane(editor, c.means, panes, 2));
        EXPECT_TRUE(treeHas(editor, QStringLiteral("Text Document")));
        if (c.means == Means::Keys) {
            // Back from the pane list past Cancel to OK, and press it.
            ASSERT_TRUE(key(QStringLiteral("shift+Tab")));
            ASSERT_TRUE(key(QStringLiteral("shift+Tab")));
            ASSERT_TRUE(key(QStringLiteral("space")));
        } else {
            ASSERT_TRUE(act(editor, QStringLiteral("push button"), QStringLiteral("OK"), QStringLiteral("Press")));
        }
        ASSERT_TRUE(
            TestSupport::waitUntil([&] { return !desktop.hasWindow(kWelcomeTitle); }, TestSupport::kProgramCeilingMs));
        ASSERT_TRUE(editor.running());
        EXPECT_TRUE(treeHas(editor, QStringLiteral("New Document (TXT) 1")))
            << desktop.accessibleTree(editor.processId()).join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(editor.running());
        ASSERT_TRUE(close(window(kMainTitle, editor)));
        EXPECT_TRUE(editor.endsCleanly());
    }
}

// "Web Site Project" chosen in the template list: its description shows, and
// OK makes the project from it.
TEST_F(DesktopWelcome, ATemplateChosenWithoutAMouseShowsItsDescriptionAndOkMakesItsProject)
{
    for (const ChoiceCase &c : kMeans) {
        SCOPED_TRACE(c.name);
        DesktopProgram editor(QStringLiteral("Dalvex"), {});
        ASSERT_NO_FATAL_FAILURE(startWithTheWelcomeDialog(editor));
        ASSERT_NO_FATAL_FAILURE(choosePane(editor, c.means, panes, 1));
        ASSERT_TRUE(treeHas(editor, QStringLiteral("A console program in C++")));
        if (c.means == Means::Keys) {
            // From the pane list past the four links to the template list.
            for (int i = 0; i < 5; ++i)
                ASSERT_TRUE(key(QStringLiteral("Tab")));
            ASSERT_TRUE(key(QStringLiteral("End")));
        } else {
            ASSERT_TRUE(
                act(editor, QStringLiteral("list item"), QStringLiteral("Web Site Project"), QStringLiteral("Toggle")));
        }
        ASSERT_TRUE(editor.running());
        EXPECT_TRUE(treeHas(editor, QStringLiteral("A static web site")));
        EXPECT_FALSE(desktop.accessibleTree(editor.processId())
                         .join(QLatin1Char('\n'))
                         .contains(QStringLiteral("A console program in C++")));
        if (c.means == Means::Keys)
            ASSERT_TRUE(key(QStringLiteral("Return")));
        else
            ASSERT_TRUE(act(editor, QStringLiteral("push button"), QStringLiteral("OK"), QStringLiteral("Press")));
        ASSERT_TRUE(
            TestSupport::waitUntil([&] { return !desktop.hasWindow(kWelcomeTitle); }, TestSupport::kProgramCeilingMs));
        ASSERT_TRUE(editor.running());
        const QString project = QDir::homePath() + QStringLiteral("/Projects/NewProject");
        EXPECT_TRUE(QFileInfo::exists(project + QStringLiteral("/index.htm")));
        EXPECT_TRUE(QFileInfo::exists(project + QStringLiteral("/style.css")));
        EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("/main.cpp")));
        QDir(project).removeRecursively();
        ASSERT_TRUE(editor.running());
        ASSERT_TRUE(close(window(kMainTitle, editor)));
        EXPECT_TRUE(editor.endsCleanly());
    }
}

} // namespace
