// A file in a folder its person may not write (the file itself writable), in
// the built editor run as an ordinary user: its autosave copy goes to the
// program folder, and the start after a crash offers it there as it offers a
// copy beside its file.
#include "OrdinaryUser.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>

namespace {

// Gives the folder back its write permission when the test ends.
class ShutFolder
{
public:
    explicit ShutFolder(const QString &folder) : m_folder(QFile::encodeName(folder))
    {
        m_shut = ::chmod(m_folder.constData(), 0555) == 0;
    }
    ~ShutFolder() { ::chmod(m_folder.constData(), 0755); }
    bool shut() const { return m_shut; }

private:
    QByteArray m_folder;
    bool m_shut = false;
};

// The copies in the program folder's place for copies of files, with the text each holds.
QStringList copiesHolding(const QByteArray &text)
{
    const QDir place(ProgramFolder::path() + QStringLiteral("/temp/autosave/files"));
    QStringList found;
    for (const QString &name : place.entryList({QStringLiteral("*.auto")}, QDir::Files | QDir::Hidden)) {
        if (TestSupport::readFile(place.filePath(name)) == text)
            found << name;
    }
    return found;
}

bool ended(DesktopProgram &program)
{
    return TestSupport::waitUntil([&] { return program.process().state() == QProcess::NotRunning; },
                                  TestSupport::kProgramCeilingMs);
}

TEST(DesktopReadOnlyFolder, TheCopyOfAFileInAFolderThatTakesNoNewFileIsOfferedAfterACrash)
{
    if (!OrdinaryUser::available())
        GTEST_SKIP() << "no ordinary user to run the editor as";
    RealDesktop &desktop = RealDesktop::shared();
    ASSERT_EQ(desktop.missing(), QString());
    const QString path = TestSupport::writeFile(QStringLiteral("ro/page.txt"), "page\n");
    const QString script = TestSupport::writeFile(QStringLiteral("dialogs.txt"),
                                                  "msgbox | Yes | retreive your latest changes\n");
    const QString log = TestSupport::path(QStringLiteral("dialogs.log"));
    ASSERT_TRUE(OrdinaryUser::handOverHome());
    ShutFolder folder(QFileInfo(path).absolutePath());
    ASSERT_TRUE(folder.shut());
    QProcessEnvironment env;
    env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"), script);
    env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), log);
    std::optional<std::pair<uid_t, gid_t>> runAs;
    if (const std::optional<OrdinaryUser::Ids> ids = OrdinaryUser::switchTo())
        runAs = std::pair{ids->user, ids->group};

    // Typed into, autosaved, killed.
    {
        DesktopProgram editor(QStringLiteral("Dalvex"), {path}, env, {}, runAs);
        const QString main = desktop.waitForWindow(QStringLiteral("page\\.txt"), TestSupport::kProgramCeilingMs);
        ASSERT_FALSE(main.isEmpty()) << editor.output().toStdString();
        ASSERT_TRUE(
            desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), main, QStringLiteral("type"),
                             QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("typed ")}));
        ASSERT_TRUE(editor.running());
        EXPECT_TRUE(TestSupport::waitUntil([] { return copiesHolding("typed page\n").size() == 1; },
                                           TestSupport::kProgramCeilingMs))
            << "no copy in the program folder";
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".auto")));
        ASSERT_TRUE(editor.running());
        ::kill(pid_t(editor.processId()), SIGKILL);
        ASSERT_TRUE(ended(editor));
    }
    ASSERT_EQ(TestSupport::readFile(path), QByteArray("page\n"));

    // The start after the crash offers the copy (Yes); the text saved in
    // place is the typed one, and the copy is gone.
    DesktopProgram again(QStringLiteral("Dalvex"), {QStringLiteral("/nointro")}, env, {}, runAs);
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] {
            const QString shown = QString::fromUtf8(TestSupport::readFile(log));
            return shown.contains(QStringLiteral("Autosave Feature")) && shown.contains(path);
        },
        TestSupport::kProgramCeilingMs))
        << TestSupport::readFile(log).toStdString();
    const QString main = desktop.waitForWindow(QStringLiteral("page\\.txt"), TestSupport::kProgramCeilingMs);
    ASSERT_FALSE(main.isEmpty()) << again.output().toStdString();
    ASSERT_TRUE(again.running());
    ASSERT_TRUE(desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), main,
                                 QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+s")}));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(path) == "typed page\n"; },
                                       TestSupport::kProgramCeilingMs))
        << TestSupport::readFile(path).toStdString();
    EXPECT_TRUE(
        TestSupport::waitUntil([] { return copiesHolding("typed page\n").isEmpty(); }, TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(again.running());
    ::kill(pid_t(again.processId()), SIGKILL);
    ASSERT_TRUE(ended(again));
}

} // namespace
