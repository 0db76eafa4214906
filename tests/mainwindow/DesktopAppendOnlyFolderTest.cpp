// The built editor on a file in a folder with the append-only attribute
// (chattr +a): files may be made there, none renamed or removed. A new file
// made beside the document (a crash copy, or the save's new text on its way)
// could never take the document's name nor go again: the crash copy goes to
// the program folder, Ctrl+S writes the file over itself, and the folder
// holds nothing but the document, at every step.
#include "AppendOnlyFolder.h"
#include "EditorRun.h"
#include "FileStatus.h"
#include "OrdinaryUser.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include "documents/AutosavePlaces.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

struct AppendOnlyCase {
    const char *what;
    bool ordinary; // run as the ordinary user
};

// Root's case first: the ordinary user's takes over the test's home.
const AppendOnlyCase kCases[] = {
    {"root", false},
    {"the ordinary user", true},
};

bool fileHolds(const QString &path, const QByteArray &bytes)
{
    return TestSupport::waitUntil([&] { return TestSupport::readFile(path) == bytes; }, TestSupport::kProgramCeilingMs);
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QStringList savingMarks()
{
    return QDir(ProgramFolder::path()).entryList({QStringLiteral("Dalvex.saving-*")}, QDir::Files | QDir::Hidden);
}

} // namespace

TEST(DesktopAppendOnlyFolder, TheCopyGoesToTheProgramFolderAndTheSaveWritesInPlace)
{
    ASSERT_EQ(RealDesktop::shared().missing(), QString());
    int n = 0;
    for (const AppendOnlyCase &c : kCases) {
        SCOPED_TRACE(c.what);
        ++n;
        if (c.ordinary && !OrdinaryUser::available())
            GTEST_SKIP() << "no ordinary user to run the editor as";
        AppendOnlyFolder disk(TestSupport::path(QStringLiteral("disk%1").arg(n)));
        if (!disk.missing().isEmpty())
            GTEST_SKIP() << "no append-only folder can be made here: " << disk.missing().toStdString();
        const QString file = disk.path() + QStringLiteral("/doc.txt");
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            ASSERT_EQ(out.write("text\n"), 5);
        }
        if (c.ordinary) {
            ASSERT_TRUE(OrdinaryUser::handOverHome());
        }
        if (!disk.lock())
            GTEST_SKIP() << disk.missing().toStdString();
        const struct stat before = *TestSupport::statusOf(file);
        const QString copy = Dalvex::AutosavePlaces::copyInProgramFolder(file);

        EditorRun run(QStringLiteral("case%1").arg(n), file, c.ordinary, QByteArray());
        const QString window = run.desktop.waitForWindow(QStringLiteral("doc\\.txt"), TestSupport::kProgramCeilingMs);
        ASSERT_FALSE(window.isEmpty()) << run.editor->output().toStdString();
        ASSERT_TRUE(run.type(window, QStringLiteral("typed ")));
        ASSERT_TRUE(run.editor->running());
        // The autosave tick comes within ten seconds; a second one passes
        // before the save.
        EXPECT_TRUE(fileHolds(copy, "typed text\n")) << run.shown().toStdString();
        ASSERT_TRUE(run.type(window, QStringLiteral("more ")));
        EXPECT_TRUE(fileHolds(copy, "typed more text\n")) << run.shown().toStdString();
        ASSERT_TRUE(run.editor->running()) << run.shown().toStdString();
        EXPECT_EQ(entries(disk.path()), QStringList{QStringLiteral("doc.txt")});

        ASSERT_TRUE(run.keys(window, {QStringLiteral("ctrl+s")}));
        EXPECT_TRUE(fileHolds(file, "typed more text\n"))
            << TestSupport::readFile(file).toStdString() << run.shown().toStdString();
        ASSERT_TRUE(run.editor->running()) << run.shown().toStdString();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !QFileInfo::exists(copy); }, TestSupport::kProgramCeilingMs));
        EXPECT_TRUE(TestSupport::waitUntil([] { return savingMarks().isEmpty(); }, TestSupport::kProgramCeilingMs))
            << savingMarks().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(entries(disk.path()), QStringList{QStringLiteral("doc.txt")});
        // Written over itself: the same file, with its owner and mode.
        const struct stat after = *TestSupport::statusOf(file);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_FALSE(run.shown().contains(QStringLiteral("msgbox"))) << run.shown().toStdString();
        ASSERT_TRUE(run.editor->running());
    }
}
