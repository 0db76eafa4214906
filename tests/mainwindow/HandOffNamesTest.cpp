// File names on their way into the built editor: every argument of the
// editor or the launcher is one name, kept exactly (quotes, leading and
// trailing blanks), whether the editor starts with it, a second start hands
// it over, or the launcher does. Each name is of a file too large to edit,
// so the editor's "Unable to open" box, logged through the dialog hook,
// shows the exact name that arrived and that it was the existing file.
#include "FakeEditor.h"
#include "ProgramRun.h"
#include "TestSupport.h"

#include "core/AppState.h"
#include "panes/frmOutput.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// A file of 3 GiB whose bytes take no room on the disk.
QString hugeFile(const QString &relative)
{
    const QString path = TestSupport::path(relative);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(qint64(3) << 30)) << path.toStdString();
    return path;
}

QString tooLarge(const QString &path)
{
    return QStringLiteral("Unable to open the file ") + path + QStringLiteral(". The file is too large");
}

// The names as given on the command line (relative to the folder "docs",
// where the programs run, or absolute) and the files they name.
struct Names {
    QStringList arguments;
    QStringList files;
};

Names awkwardNames()
{
    QDir().mkpath(TestSupport::path(QStringLiteral("docs")));
    Names names;
    const QString quoted = hugeFile(QStringLiteral("docs/q\"uote.txt"));
    names.arguments << quoted;
    names.files << quoted;
    for (const QString &relative :
         {QStringLiteral(" lead.txt"), QStringLiteral("trail.txt "), QStringLiteral("\"both quoted.txt\"")}) {
        names.arguments << relative;
        names.files << hugeFile(QStringLiteral("docs/") + relative);
    }
    return names;
}

QByteArray answersFor(const QStringList &files)
{
    QByteArray script;
    for (const QString &file : files)
        script += "msgbox | OK | " + file.toUtf8() + ". The file is too large\n";
    return script;
}

// The editor's log names each file, in their order (in the one box of the
// names that could not be opened), and nothing else.
void expectEachFileArrived(ProgramRun &editor, const QStringList &files, const char *road)
{
    const auto told = [&] { return editor.dialogLog().count(QStringLiteral(". The file is too large")); };
    EXPECT_TRUE(TestSupport::waitUntil([&] { return told() >= files.size() || !editor.running(); },
                                       TestSupport::kProgramCeilingMs))
        << road << ": " << editor.dialogLog().toStdString();
    EXPECT_TRUE(editor.running()) << road;
    const QString log = editor.dialogLog();
    EXPECT_EQ(told(), files.size()) << road << ": " << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("UNEXPECTED"))) << road << ": " << log.toStdString();
    qsizetype at = 0;
    for (const QString &file : files) {
        const QString sentence = tooLarge(file);
        const qsizetype found = log.indexOf(sentence, at);
        EXPECT_GE(found, at) << road << ": " << file.toStdString() << " in " << log.toStdString();
        if (found >= 0)
            at = found + sentence.size();
    }
}

TEST(HandOffNames, EveryArgumentReachesTheEditorAsOneExactName)
{
    enum class Road { EditorStart, SecondStart, Launcher };
    struct Case {
        const char *what;
        Road road;
    } cases[] = {
        {"the editor started with the names", Road::EditorStart},
        {"a second start of the editor", Road::SecondStart},
        {"the launcher", Road::Launcher},
    };
    for (const Case &c : cases) {
        const Names names = awkwardNames();
        QDir::setCurrent(TestSupport::path(QStringLiteral("docs")));
        const QByteArray script = answersFor(names.files);
        if (c.road == Road::EditorStart) {
            ProgramRun editor(QStringLiteral("Dalvex"), names.arguments, script);
            expectEachFileArrived(editor, names.files, c.what);
            continue;
        }
        ProgramRun editor(QStringLiteral("Dalvex"), {QStringLiteral("/nointro")}, script);
        ASSERT_TRUE(TestSupport::waitUntil(editorAnswers, TestSupport::kProgramCeilingMs)) << c.what;
        ASSERT_TRUE(editor.running()) << c.what;
        ProgramRun sender(c.road == Road::Launcher ? QStringLiteral("opener") : QStringLiteral("Dalvex"),
                          names.arguments);
        ASSERT_TRUE(sender.finished()) << c.what;
        EXPECT_EQ(sender.process().exitCode(), 0) << c.what << ": " << sender.errors().toStdString();
        EXPECT_TRUE(sender.dialogLog().isEmpty()) << c.what << ": " << sender.dialogLog().toStdString();
        expectEachFileArrived(editor, names.files, c.what);
    }
}

// The launcher hands over names with blanks at their ends; the recent list
// names each file exactly as it is, so its entry opens that file again.
TEST(HandOffNames, TheRecentListKeepsEachNameExactly)
{
    ASSERT_TRUE(ProgramFolder::prepare());
    const QString recent = Dalvex::frmOutput::recentFile(Dalvex::ProgramFolders::below(ProgramFolder::path()));
    const QStringList names = {QStringLiteral(" lead.txt"), QStringLiteral("trail.txt "),
                               QStringLiteral("  both ends.txt  ")};
    for (const QString &name : names)
        TestSupport::writeFile(QStringLiteral("docs/") + name, "text\r\n");
    // The trimmed names are files too: an entry that lost its blanks would
    // name one of them.
    for (const QString &name : names)
        TestSupport::writeFile(QStringLiteral("docs/") + name.trimmed(), "other\r\n");
    const QString folder = QDir(TestSupport::path(QStringLiteral("docs"))).canonicalPath();
    QDir::setCurrent(folder);

    ProgramRun editor(QStringLiteral("Dalvex"), {QStringLiteral("/nointro")});
    ASSERT_TRUE(TestSupport::waitUntil(editorAnswers, TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(editor.running());
    ProgramRun launcher(QStringLiteral("opener"), names);
    ASSERT_TRUE(launcher.finished());
    EXPECT_EQ(launcher.process().exitCode(), 0) << launcher.errors().toStdString();

    const auto rows = [&] {
        QStringList found;
        for (const QByteArray &line : TestSupport::readFile(recent).split('\n'))
            found << QString::fromUtf8(line.left(line.indexOf('\x04', line.indexOf('\x04') + 1)));
        return found;
    };
    const auto entry = [&](const QString &name) { return name + QLatin1Char('\x04') + folder; };
    // The list is written as it changes, while the editor runs.
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] {
            const QStringList found = rows();
            return std::all_of(names.begin(), names.end(),
                               [&](const QString &name) { return found.contains(entry(name)); })
                   || !editor.running();
        },
        TestSupport::kProgramCeilingMs))
        << TestSupport::readFile(recent).toStdString();
    EXPECT_TRUE(editor.running()) << editor.errors().toStdString();
    for (const QString &name : names)
        EXPECT_FALSE(rows().contains(entry(name.trimmed()))) << name.toStdString();
    EXPECT_TRUE(editor.dialogLog().isEmpty()) << editor.dialogLog().toStdString();
}

// A second start whose hand-off fails says so and ends with a failure.
TEST(HandOffNames, ASecondStartThatCannotHandOverEndsWithAFailure)
{
    // An editor that holds its lock but never serves.
    TestSupport::FakeEditor editor({QStringLiteral("--lock")});
    ASSERT_TRUE(editor.started());
    ProgramRun second(QStringLiteral("Dalvex"), {TestSupport::path(QStringLiteral("a.txt"))},
                      "msgbox | OK | Unable to open file(s) this time.\n");
    ASSERT_TRUE(second.finished());
    EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process().exitCode(), 1);
    EXPECT_TRUE(second.dialogLog().contains(QStringLiteral("text=Unable to open file(s) this time.")))
        << second.dialogLog().toStdString();
    EXPECT_FALSE(second.dialogLog().contains(QStringLiteral("UNEXPECTED"))) << second.dialogLog().toStdString();
}

} // namespace
