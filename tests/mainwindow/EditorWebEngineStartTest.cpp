// The built editor starts the web engine only when a web page is first
// needed: a start and documents in the source view leave it unloaded (its
// library is not even loaded), the welcome page starts it.
#include "ProgramRun.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>

namespace {

// Whether a web engine helper process runs below the process `root`.
bool webEngineRunsBelow(qint64 root)
{
    std::multimap<qint64, qint64> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and brackets.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.emplace(fields[1].toLongLong(), pid);
    }
    QList<qint64> pending{root};
    while (!pending.isEmpty()) {
        const qint64 pid = pending.takeLast();
        for (auto [it, end] = children.equal_range(pid); it != end; ++it) {
            QFile command(QStringLiteral("/proc/%1/cmdline").arg(it->second));
            if (command.open(QIODevice::ReadOnly) && command.readAll().contains("QtWebEngineProcess"))
                return true;
            pending.append(it->second);
        }
    }
    return false;
}

// Whether the process has a library whose file name holds `name` loaded.
bool hasLibraryLoaded(qint64 pid, const QByteArray &name)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

const QByteArray kUnableToOpen = "msgbox | OK | Unable to open the file\n";

TEST(EditorWebEngineStart, DocumentsInTheSourceViewLeaveTheWebEngineUnstarted)
{
    const QString page = TestSupport::writeFile(QStringLiteral("page.htm"), "<html><body><p>Hello</p></body></html>\n");
    const QString text = TestSupport::writeFile(QStringLiteral("notes.txt"), "plain text\n");
    ProgramRun editor(QStringLiteral("Dalvex"), {QStringLiteral("/nointro"), page}, kUnableToOpen);
    ASSERT_TRUE(TestSupport::waitUntil(editorAnswers, TestSupport::kProgramCeilingMs));
    // A missing file handed over after the others: its box shows that the
    // editor has dealt with everything before it.
    const QString missing = TestSupport::path(QStringLiteral("missing.txt"));
    ProgramRun launcher(QStringLiteral("opener"), {text});
    ASSERT_TRUE(launcher.finished());
    ProgramRun last(QStringLiteral("opener"), {missing});
    ASSERT_TRUE(last.finished());
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return editor.dialogLog().contains(missing); }, TestSupport::kProgramCeilingMs))
        << editor.dialogLog().toStdString();
    EXPECT_TRUE(editor.running());
    EXPECT_FALSE(webEngineRunsBelow(editor.process().processId()));
    EXPECT_FALSE(hasLibraryLoaded(editor.process().processId(), "dalvex-webengine.so"));
    EXPECT_FALSE(hasLibraryLoaded(editor.process().processId(), "libQt6WebEngineCore"));
}

TEST(EditorWebEngineStart, TheWelcomePageStartsTheWebEngine)
{
    ProgramRun editor(QStringLiteral("Dalvex"), {}, "form | Cancel | Welcome To\n");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return editor.dialogLog().contains(QStringLiteral("answer=Cancel")); },
                                       TestSupport::kProgramCeilingMs))
        << editor.dialogLog().toStdString();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return webEngineRunsBelow(editor.process().processId()); },
                                       TestSupport::kProgramCeilingMs));
    EXPECT_TRUE(hasLibraryLoaded(editor.process().processId(), "dalvex-webengine.so"));
    EXPECT_TRUE(editor.running());
}

} // namespace
