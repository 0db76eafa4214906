// The Run menu of the built editor follows the active document's language
// when it changes: by the Language menu, and by Save As under another
// extension; a web page saved from plain text shows its Edit and Design tabs
// and the HTML toolbar at once. Read as a screen reader reads the menus,
// opened by their keys.
#include "EditorOnDesktop.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace {

class DesktopRunMenu : public EditorOnDesktop
{
protected:
    void TearDown() override { editor.reset(); }

    // The editor on the file; its save dialogs answered by the script's lines.
    void start(const QString &file, const QByteArray &script)
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"), TestSupport::writeFile(QStringLiteral("dialogs.script"), script));
        env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), TestSupport::path(QStringLiteral("dialogs.log")));
        editor.emplace(QStringLiteral("Dalvex"), QStringList{file}, env);
    }

    // Opens a menu by its key and waits until it shows the item (and not
    // `absent`, when given); the menu is closed again either way.
    bool menuShows(const QString &keys, const QString &item, const QString &absent = QString())
    {
        if (!key(keys))
            return false;
        const bool shown = treeHas(*editor, QStringLiteral("menu item | ") + item)
                           && (absent.isEmpty() || !treeHoldsNow(*editor, QStringLiteral("menu item | ") + absent));
        key(QStringLiteral("Escape"));
        // The menu bar may keep the keyboard after the menu closed.
        treeLacks(*editor, QStringLiteral("popup menu"));
        return shown;
    }

    bool runMenuShows(const QString &item, const QString &absent = QString())
    {
        return menuShows(QStringLiteral("alt+r"), item, absent);
    }

    // Chooses a language from the Language menu, as a screen reader does.
    bool chooseLanguage(const QString &language)
    {
        if (!key(QStringLiteral("alt+l")) || !treeHas(*editor, QStringLiteral("menu item | ") + language))
            return false;
        const bool chosen = TestSupport::waitUntil([&] {
            return desktop.doAction(editor->processId(), QStringLiteral("menu item"), language, QStringLiteral("press"));
        });
        // A menu item pressed through the accessible tree may leave its menu open.
        key(QStringLiteral("Escape"));
        treeLacks(*editor, QStringLiteral("popup menu"));
        return chosen;
    }

    // File > Save Document As, answered by the next line of the script.
    bool saveAs()
    {
        return click(*editor, QStringLiteral("menu item"), QStringLiteral("File"))
               && click(*editor, QStringLiteral("menu item"), QStringLiteral("Save Document As"));
    }

    std::optional<DesktopProgram> editor;
};

const QString kGuidance = QStringLiteral("Set Compiler Options");

// A text file given Python from the Language menu, then saved as a file of
// the person's own language and as a web page: each time the Run menu lists
// the commands of the language the document has now.
TEST_F(DesktopRunMenu, TheRunMenuFollowsTheLanguageMenuAndSaveAs)
{
    // A language of the person's own, beside the shipped ones.
    const QString languages = ProgramFolder::path() + QStringLiteral("/language/");
    ASSERT_TRUE(QDir().mkpath(languages));
    {
        QFile own(languages + QStringLiteral("Greeting.qel2"));
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("Name=Greeting\r\nFile Extensions=greet\r\nKeywords=hello\r\nCommand=Say Hello\necho hello\r\n");
    }
    const QString notes = TestSupport::writeFile(QStringLiteral("notes.txt"), "print('hi')\n");
    const QString greeting = TestSupport::path(QStringLiteral("hello.greet"));
    const QString page = TestSupport::path(QStringLiteral("page.htm"));
    start(notes, "save | " + QFile::encodeName(greeting) + "\nsave | " + QFile::encodeName(page) + "\n");
    const QString main = window(QStringLiteral("^Quorbel Editor Professional.*notes\\.txt"), *editor);
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(editor->running());

    // Plain text: only the guidance item.
    EXPECT_TRUE(runMenuShows(kGuidance));
    ASSERT_TRUE(editor->running());

    // Language > Python: Python's commands.
    ASSERT_TRUE(chooseLanguage(QStringLiteral("Python")));
    ASSERT_TRUE(treeHas(*editor, QStringLiteral("label | Python")));
    ASSERT_TRUE(editor->running());
    EXPECT_TRUE(runMenuShows(QStringLiteral("Check Syntax"), kGuidance));
    ASSERT_TRUE(editor->running());

    // Save As under the person's own language's extension: its command.
    ASSERT_TRUE(saveAs());
    ASSERT_FALSE(window(QStringLiteral("^Quorbel Editor Professional.*hello\\.greet"), *editor).isEmpty());
    ASSERT_TRUE(editor->running());
    EXPECT_TRUE(runMenuShows(QStringLiteral("Say Hello"), QStringLiteral("Check Syntax")));
    ASSERT_TRUE(editor->running());

    // Save As a web page: HTML's command, the view tabs and the HTML
    // toolbar, without another window being activated.
    ASSERT_TRUE(saveAs());
    ASSERT_FALSE(window(QStringLiteral("^Quorbel Editor Professional.*page\\.htm"), *editor).isEmpty());
    ASSERT_TRUE(editor->running());
    EXPECT_TRUE(runMenuShows(QStringLiteral("Check With Tidy"), QStringLiteral("Say Hello")));
    EXPECT_TRUE(treeHas(*editor, QStringLiteral("page tab | Design")));
    EXPECT_TRUE(treeHas(*editor, QStringLiteral("tool bar | HTML Toolbar")));
    ASSERT_TRUE(editor->running());

    // And back to plain text from the Language menu: the web parts go.
    ASSERT_TRUE(chooseLanguage(QStringLiteral("Normal Text")));
    ASSERT_TRUE(editor->running());
    EXPECT_TRUE(runMenuShows(kGuidance, QStringLiteral("Check With Tidy")));
    EXPECT_TRUE(treeLacks(*editor, QStringLiteral("tool bar | HTML Toolbar")));
    EXPECT_TRUE(treeLacks(*editor, QStringLiteral("page tab | Design")));
    ASSERT_TRUE(editor->running());

    ASSERT_TRUE(close(main));
    EXPECT_TRUE(editor->endsCleanly());
    EXPECT_EQ(TestSupport::readFile(page), QByteArray("print('hi')\n"));
}

} // namespace
