// Save As in the built editor onto a file that another of its windows holds
// with a change not saved: the person is told that the file is open in
// another window before anything is replaced, the other window keeps its
// text and its own autosave copy, and after a kill that copy is offered and
// then removed.
#include "EditorOnDesktop.h"

#include "documents/AutosaveState.h"

#include <QFile>

#include <optional>

namespace {

class DesktopSaveAsOpenFile : public EditorOnDesktop
{
protected:
    void TearDown() override { stop(); }

    void start(const QString &name, const QStringList &arguments, const QByteArray &script)
    {
        stop();
        m_log = TestSupport::path(name + QStringLiteral(".log"));
        QProcessEnvironment env;
        env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"),
                   TestSupport::writeFile(name + QStringLiteral(".script"), script));
        env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), m_log);
        editor.emplace(QStringLiteral("Dalvex"), arguments, env);
    }

    // Ends the editor as a crash would: a program of the desktop that still
    // runs when it goes is killed (SIGKILL), and waited for.
    void stop() { editor.reset(); }

    QString shown() const { return QString::fromUtf8(TestSupport::readFile(m_log)); }

    bool tabShows(const QString &text) { return treeHas(*editor, QStringLiteral("page tab | ") + text); }

    std::optional<DesktopProgram> editor;

private:
    QString m_log;
};

TEST_F(DesktopSaveAsOpenFile, SaveAsOntoAFileOpenInAnotherWindowIsRefusedAndThatWindowKeepsItsCopy)
{
    const QString a = TestSupport::writeFile(QStringLiteral("a.txt"), "text of a\n");
    const QString b = TestSupport::writeFile(QStringLiteral("b.txt"), "text of b\n");
    const QString copyOfB = b + QStringLiteral(".auto");
    // The save dialog names b.txt; the person is told, and then cancels the
    // dialog that opens again.
    start(QStringLiteral("first"), {a, b},
          "save | " + QFile::encodeName(b) + "\nmsgbox | OK | is open in another window\nsave | <cancel>\n");
    const QString main = window(QStringLiteral("^Quorbel Editor Professional"), *editor);
    ASSERT_FALSE(main.isEmpty());

    // A word typed into b.txt, kept in its copy.
    ASSERT_TRUE(click(*editor, QStringLiteral("page tab"), QStringLiteral("b.txt")));
    ASSERT_TRUE(editor->running());
    ASSERT_TRUE(key(QStringLiteral("ctrl+Home")));
    ASSERT_TRUE(type(QStringLiteral("typed ")));
    ASSERT_TRUE(tabShows(QStringLiteral("b.txt *")));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(copyOfB) == "typed text of b\n"; },
                                       TestSupport::kProgramCeilingMs))
        << TestSupport::readFile(copyOfB).toStdString();
    ASSERT_TRUE(editor->running());

    // Save As from a.txt onto b.txt.
    ASSERT_TRUE(click(*editor, QStringLiteral("page tab"), QStringLiteral("a.txt")));
    ASSERT_TRUE(editor->running());
    ASSERT_TRUE(click(*editor, QStringLiteral("menu item"), QStringLiteral("File")));
    ASSERT_TRUE(editor->running());
    ASSERT_TRUE(click(*editor, QStringLiteral("menu item"), QStringLiteral("Save Document As")));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return shown().count(QStringLiteral("save |")) == 2; },
                                       TestSupport::kProgramCeilingMs))
        << shown().toStdString();
    ASSERT_TRUE(editor->running());
    const QString told = shown();
    EXPECT_TRUE(told.contains(QStringLiteral("title=File Already Open"))) << told.toStdString();
    EXPECT_TRUE(told.contains(b + QStringLiteral(" is open in another window, with changes that are not saved")))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("already exists"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("UNEXPECTED"))) << told.toStdString();
    // Nothing was replaced: both files, both windows, b's copy.
    EXPECT_EQ(TestSupport::readFile(a), QByteArray("text of a\n"));
    EXPECT_EQ(TestSupport::readFile(b), QByteArray("text of b\n"));
    EXPECT_TRUE(tabShows(QStringLiteral("a.txt")));
    EXPECT_TRUE(tabShows(QStringLiteral("b.txt *")));
    EXPECT_EQ(TestSupport::readFile(copyOfB), QByteArray("typed text of b\n"));
    ASSERT_TRUE(editor->running());

    // A crash now loses nothing typed into b.txt: its copy is offered at the
    // next open and removed (the text it gave goes into the next copy).
    const QByteArray crashCopy = Dalvex::AutosaveState::identityOf(copyOfB);
    stop();
    start(QStringLiteral("after"), {b}, "msgbox | Yes | retreive your latest changes\n");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return shown().contains(QStringLiteral("Autosave Feature")); },
                                       TestSupport::kProgramCeilingMs))
        << shown().toStdString();
    ASSERT_TRUE(editor->running());
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] {
            return Dalvex::AutosaveState::identityOf(copyOfB) != crashCopy
                   && TestSupport::readFile(copyOfB) == "typed text of b\n";
        },
        TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(editor->running());
    EXPECT_FALSE(shown().contains(QStringLiteral("UNEXPECTED"))) << shown().toStdString();
}

} // namespace
