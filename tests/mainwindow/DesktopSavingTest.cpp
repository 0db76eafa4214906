// Saving in the built editor on a desktop as a person has one: keys typed
// through the X server, the editor's own message boxes answered by keys, and
// after every step a check that the editor is still running.
#include "EditorOnDesktop.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include "documents/LeftBehindFiles.h"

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

// Typing taken back to the saved text, by undo or key by key, takes the
// autosave copy away at the next tick: a crash after it brings nothing back.
// A copy left from earlier that holds the file's own text is not offered
// either, and goes.
struct TakenBack {
    const char *how;
    QStringList keys;
};
const TakenBack kTakenBack[] = {
    {"deleted with BackSpace", QStringList(5, QStringLiteral("BackSpace"))},
    {"undone", {QStringLiteral("ctrl+z")}},
};

TEST_F(SavingOnDesktop, AnEditTakenBackLeavesNoCopyForTheStartAfterACrash)
{
    int round = 0;
    for (const TakenBack &c : kTakenBack) {
        SCOPED_TRACE(c.how);
        const QString name = QStringLiteral("small-%1.txt").arg(++round);
        const QString title = QStringLiteral("small-%1\\.txt").arg(round);
        const QString path = TestSupport::writeFile(name, "small\n");
        const QString copy = path + QStringLiteral(".auto");
        {
            DesktopProgram editor(QStringLiteral("Dalvex"), {path});
            ASSERT_FALSE(window(title, editor).isEmpty());
            ASSERT_TRUE(type(QStringLiteral("gamma")));
            // The autosave writes its copy within its ten-second tick.
            ASSERT_TRUE(fileHolds(copy, "gammasmall\n")) << TestSupport::readFile(copy).toStdString();
            ASSERT_TRUE(editor.running());
            for (const QString &keys : c.keys)
                ASSERT_TRUE(key(keys));
            EXPECT_TRUE(TestSupport::waitUntil([&] { return !QFile::exists(copy); }, TestSupport::kProgramCeilingMs));
            ASSERT_TRUE(editor.running());
            ::kill(pid_t(editor.processId()), SIGKILL);
            ASSERT_TRUE(TestSupport::waitUntil([&] { return editor.process().state() == QProcess::NotRunning; },
                                               TestSupport::kProgramCeilingMs));
        }
        EXPECT_FALSE(QFile::exists(copy));
        EXPECT_EQ(TestSupport::readFile(path), QByteArray("small\n"));

        // The next start opens the file with nothing to offer, also when a
        // copy the editor wrote (on its list) holds the file's own text.
        Dalvex::LeftBehindFiles::noteWritten(TestSupport::writeFile(copy, "small\n"));
        DesktopProgram again(QStringLiteral("Dalvex"), {path});
        const QString main = window(title, again);
        ASSERT_FALSE(main.isEmpty());
        EXPECT_FALSE(desktop.hasWindow(QStringLiteral("^Autosave Feature$")));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !QFile::exists(copy); }, TestSupport::kProgramCeilingMs));
        ASSERT_TRUE(again.running());
        ASSERT_TRUE(close(main));
        EXPECT_TRUE(again.endsCleanly());
    }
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

// A Windows-1252 file's text brought back from its autosave copy after a
// crash is still that file's text, whatever the copy was written in: its
// save writes the euro sign as the code page's byte, and a character the
// code page has no place for is asked about first (No writes nothing).
struct RecoveredWindows1252 {
    const char *what;
    QStringList keys;
    QString shown;
    bool asksToChangeEncoding;
    QByteArray saved;
};
const RecoveredWindows1252 kRecoveredWindows1252[] = {
    {"the character outside the code page deleted",
     {QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Delete")},
     QStringLiteral("x\u20ac"
                    "caf\u00e9 au lait"),
     false,
     QByteArray("x\x80"
                "caf\xe9 au lait\r\n")},
    {"the character outside the code page kept",
     {},
     QStringLiteral("x\u20ac\u6f22caf\u00e9 au lait"),
     true,
     QByteArray("caf\xe9 au lait\r\n")},
};

TEST_F(SavingOnDesktop, ARecoveredWindows1252DocumentIsSavedInItsOwnEncoding)
{
    const QByteArray original("caf\xe9 au lait\r\n");
    const QString typed = QStringLiteral("x\u20ac\u6f22caf\u00e9 au lait");
    int round = 0;
    for (const RecoveredWindows1252 &c : kRecoveredWindows1252) {
        SCOPED_TRACE(c.what);
        const QString title = QStringLiteral("lait-%1\\.txt").arg(++round);
        const QString path = TestSupport::writeFile(QStringLiteral("lait-%1.txt").arg(round), original);
        const QString copy = path + QStringLiteral(".auto");
        {
            DesktopProgram editor(QStringLiteral("Dalvex"), {path});
            ASSERT_FALSE(window(title, editor).isEmpty());
            ASSERT_TRUE(type(QStringLiteral("x")));
            ASSERT_TRUE(typeUntilShown(editor, QStringLiteral("\u20ac"),
                                       QStringLiteral("x\u20ac"
                                                      "caf")));
            ASSERT_TRUE(typeUntilShown(editor, QStringLiteral("\u6f22"), typed));
            ASSERT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(copy).contains(typed.toUtf8()); },
                                               TestSupport::kProgramCeilingMs))
                << TestSupport::readFile(copy).toHex().toStdString();
            ASSERT_TRUE(editor.running());
            ::kill(pid_t(editor.processId()), SIGKILL);
            ASSERT_TRUE(TestSupport::waitUntil([&] { return editor.process().state() == QProcess::NotRunning; },
                                               TestSupport::kProgramCeilingMs));
        }

        DesktopProgram again(QStringLiteral("Dalvex"), {path});
        const QString question = QStringLiteral("^Autosave Feature$");
        ASSERT_FALSE(window(question, again).isEmpty());
        ASSERT_TRUE(key(QStringLiteral("Return"))); // Yes
        ASSERT_TRUE(gone(question));
        ASSERT_TRUE(treeHas(again, typed));
        for (const QString &keys : c.keys)
            ASSERT_TRUE(key(keys));
        ASSERT_TRUE(treeHas(again, QStringLiteral("text |  | ") + c.shown));
        ASSERT_TRUE(again.running());
        ASSERT_TRUE(key(QStringLiteral("ctrl+s")));
        if (c.asksToChangeEncoding) {
            const QString change = QStringLiteral("^Change Encoding\\?$");
            ASSERT_FALSE(window(change, again).isEmpty());
            ASSERT_TRUE(key(QStringLiteral("Return"))); // No
            ASSERT_TRUE(gone(change));
            EXPECT_EQ(TestSupport::readFile(path), c.saved) << TestSupport::readFile(path).toHex().toStdString();
        } else {
            EXPECT_TRUE(fileHolds(path, c.saved)) << TestSupport::readFile(path).toHex().toStdString();
        }
        ASSERT_TRUE(again.running());
        ::kill(pid_t(again.processId()), SIGKILL);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return again.process().state() == QProcess::NotRunning; },
                                           TestSupport::kProgramCeilingMs));
    }
}

} // namespace
