// Saving in the built editor on a desktop as a person has one: keys typed
// through the X server, the editor's own message boxes answered by keys, and
// after every step a check that the editor is still running.
#include "EditorOnDesktop.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace {

class SavingOnDesktop : public EditorOnDesktop
{
protected:
    bool gone(const QString &title)
    {
        return TestSupport::waitUntil([&] { return !desktop.hasWindow(title); }, TestSupport::kProgramCeilingMs);
    }

    bool fileHolds(const QString &path, const QByteArray &bytes)
    {
        return TestSupport::waitUntil([&] { return TestSupport::readFile(path) == bytes; },
                                      TestSupport::kProgramCeilingMs);
    }

    // Types a character the keyboard map lacks (xdotool maps a spare key
    // to it for the moment; the first press after the map changed may reach
    // the program before the new map): again, until the text view shows it.
    bool typeUntilShown(DesktopProgram &program, const QString &text, const QString &shown)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!type(text))
                return false;
            const bool there = TestSupport::waitUntil(
                [&] {
                    const QStringList tree = desktop.accessibleTree(program.processId());
                    return std::any_of(tree.begin(), tree.end(),
                                       [&](const QString &entry) { return entry.contains(shown); });
                },
                TestSupport::kEventCeilingMs);
            if (there)
                return true;
        }
        return false;
    }

    bool close(const QString &windowId)
    {
        return desktop
            .xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId, QStringLiteral("key"),
                      QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")})
            .has_value();
    }
};

// Another program appends to the file while it is open: Ctrl+S asks before
// it writes over that; No (the default) keeps the file, Yes replaces it.
TEST_F(SavingOnDesktop, CtrlSAsksBeforeItWritesOverAFileChangedByAnotherProgram)
{
    const QString path = TestSupport::writeFile(QStringLiteral("notes.txt"), "notes\n");
    DesktopProgram editor(QStringLiteral("Dalvex"), {path});
    const QString main = window(QStringLiteral("notes\\.txt"), editor);
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(type(QStringLiteral("typed ")));
    ASSERT_TRUE(editor.running());
    {
        QFile other(path);
        ASSERT_TRUE(other.open(QIODevice::Append));
        other.write("appended elsewhere\n");
    }

    const QByteArray theirs("notes\nappended elsewhere\n");
    const QString question = QStringLiteral("^File Changed$");
    ASSERT_TRUE(key(QStringLiteral("ctrl+s")));
    ASSERT_FALSE(window(question, editor).isEmpty());
    ASSERT_TRUE(key(QStringLiteral("Return"))); // No
    ASSERT_TRUE(gone(question));
    ASSERT_TRUE(editor.running());
    EXPECT_EQ(TestSupport::readFile(path), theirs);
    // Still changed: its file tab keeps the mark.
    EXPECT_TRUE(treeHas(editor, QStringLiteral("page tab | notes.txt *")));

    ASSERT_TRUE(key(QStringLiteral("ctrl+s")));
    ASSERT_FALSE(window(question, editor).isEmpty());
    ASSERT_TRUE(key(QStringLiteral("alt+y")));
    EXPECT_TRUE(fileHolds(path, "typed notes\n")) << TestSupport::readFile(path).toStdString();
    ASSERT_TRUE(editor.running());

    // The editor's own write is no change by another program: no question.
    ASSERT_TRUE(type(QStringLiteral("more ")));
    ASSERT_TRUE(key(QStringLiteral("ctrl+s")));
    EXPECT_TRUE(fileHolds(path, "typed more notes\n")) << TestSupport::readFile(path).toStdString();
    EXPECT_FALSE(desktop.hasWindow(question));
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(close(main));
    EXPECT_TRUE(editor.endsCleanly());
}

// Typing undone back to the saved text takes the autosave copy away: a crash
// after it brings nothing back.
TEST_F(SavingOnDesktop, AnUndoneEditLeavesNoCopyForTheStartAfterACrash)
{
    const QString path = TestSupport::writeFile(QStringLiteral("small.txt"), "small\n");
    const QString copy = path + QStringLiteral(".auto");
    DesktopProgram editor(QStringLiteral("Dalvex"), {path});
    ASSERT_FALSE(window(QStringLiteral("small\\.txt"), editor).isEmpty());
    ASSERT_TRUE(type(QStringLiteral("gamma")));
    // The autosave writes its copy within its ten-second tick.
    ASSERT_TRUE(fileHolds(copy, "gammasmall\n")) << TestSupport::readFile(copy).toStdString();
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(key(QStringLiteral("ctrl+z")));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !QFile::exists(copy); }, TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(editor.running());
    ::kill(pid_t(editor.processId()), SIGKILL);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return editor.process().state() == QProcess::NotRunning; },
                                       TestSupport::kProgramCeilingMs));
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("small\n"));

    // The next start opens the file with nothing to offer.
    DesktopProgram again(QStringLiteral("Dalvex"), {path});
    const QString main = window(QStringLiteral("small\\.txt"), again);
    ASSERT_FALSE(main.isEmpty());
    EXPECT_FALSE(desktop.hasWindow(QStringLiteral("^Autosave Feature$")));
    ASSERT_TRUE(again.running());
    ASSERT_TRUE(close(main));
    EXPECT_TRUE(again.endsCleanly());
}

// A Windows-1252 file keeps its encoding when the euro sign is typed (the
// code page holds it); a character it cannot hold is saved as UTF-8 only
// after the question, whose default (No) writes nothing.
TEST_F(SavingOnDesktop, TheEuroSignKeepsAWindows1252FileInItsEncoding)
{
    const QString path = TestSupport::writeFile(QStringLiteral("cafe.txt"), "caf\xe9\r\n");
    DesktopProgram editor(QStringLiteral("Dalvex"), {path});
    const QString main = window(QStringLiteral("cafe\\.txt"), editor);
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(typeUntilShown(editor, QStringLiteral("\u20ac"),
                               QStringLiteral("\u20ac"
                                              "caf\u00e9")));
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(key(QStringLiteral("ctrl+s")));
    EXPECT_TRUE(fileHolds(path, "\x80"
                                "caf\xe9\r\n"))
        << TestSupport::readFile(path).toHex().toStdString();
    ASSERT_TRUE(editor.running());

    ASSERT_TRUE(typeUntilShown(editor, QStringLiteral("\u4e2d"),
                               QStringLiteral("\u20ac\u4e2d"
                                              "caf\u00e9")));
    ASSERT_TRUE(key(QStringLiteral("ctrl+s")));
    const QString question = QStringLiteral("^Change Encoding\\?$");
    ASSERT_FALSE(window(question, editor).isEmpty());
    ASSERT_TRUE(key(QStringLiteral("Return"))); // No
    ASSERT_TRUE(gone(question));
    ASSERT_TRUE(editor.running());
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("\x80"
                                                      "caf\xe9\r\n"));
    ASSERT_TRUE(key(QStringLiteral("ctrl+s")));
    ASSERT_FALSE(window(question, editor).isEmpty());
    ASSERT_TRUE(key(QStringLiteral("alt+y")));
    EXPECT_TRUE(fileHolds(path, QStringLiteral("\u20ac\u4e2d"
                                               "caf\u00e9\r\n")
                                    .toUtf8()))
        << TestSupport::readFile(path).toHex().toStdString();
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(close(main));
    EXPECT_TRUE(editor.endsCleanly());
}

} // namespace
