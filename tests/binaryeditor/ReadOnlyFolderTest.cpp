// A file the user may write, in a folder that takes no new file: no backup,
// no temporary file beside it, no crash copy.
#include "EditorFixture.h"
#include "support/ModalAnswer.h"

#include "binaryeditor/frmPreferences.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>

using namespace Tarvik;

using TestSupport::dialogs;

namespace {

const QByteArray kBytes("0123456789");
const QString kNoBackup = QStringLiteral("No backup copy of this file could be made");

// The editor started on locked/data.bin after the folder was locked.
struct LockedFolderRun {
    QString path = TestSupport::writeFile(QStringLiteral("locked/data.bin"), kBytes);
    TestSupport::LockedFolder lock{QFileInfo(path).absolutePath()};
    std::unique_ptr<frmMain> window;

    bool start(bool makeBackup)
    {
        if (!makeBackup) {
            const QString folder = qEnvironmentVariable("DALVEX_HOME");
            QDir().mkpath(folder);
            QFile ini(folder + QStringLiteral("/Tarvik.ini"));
            if (!ini.open(QIODevice::WriteOnly))
                return false;
            ini.write("[Misc Settings]\r\nMake Backup Files=False\r\n"
                      "[Font Settings]\r\nFont =Courier New, 8, 0, 0\r\n");
        }
        window = std::make_unique<frmMain>();
        window->setScreenWidthForFirstRun(1024);
        return window->startUp({path});
    }
    BinaryEditorState &s() { return window->state(); }
};

} // namespace

TEST(ReadOnlyFolder, WithBackupsOnTheFileIsShownButNotChanged)
{
    LockedFolderRun run;
    if (!run.lock.locked())
        GTEST_SKIP() << "the folder cannot be locked here";
    // Shown: the open itself is not refused, but says why no backup was made.
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("cmdFileOpen_Click\r\n"));
    ASSERT_TRUE(run.start(true));
    run.window->files().settleBackup();
    EXPECT_TRUE(TestSupport::waitUntil([] { return dialogs().pendingCount() == 0; }));
    EXPECT_EQ(dialogs().log().size(), 1) << dialogs().log().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(run.s().FileLoaded);
    EXPECT_EQ(run.s().OpenFilePath, run.path);
    EXPECT_EQ(run.s().FileData, kBytes);
    EXPECT_FALSE(QFileInfo::exists(run.path + QStringLiteral(".bak")));
    EXPECT_EQ(run.window->lastPage().cells.size(), size_t(kBytes.size()));

    // Each way into edit mode says why it is refused.
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), kNoBackup);
    run.window->action(QStringLiteral("mnuEditMode"))->trigger();
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), kNoBackup);
    run.window->findChild<QToolButton *>(QStringLiteral("cmdViewMode"))->click();
    EXPECT_EQ(dialogs().pendingCount(), 0);
    EXPECT_FALSE(run.s().EditMode);
    EXPECT_FALSE(run.window->action(QStringLiteral("mnuEditMode"))->isChecked());
    const QString shown = dialogs().log().last();
    EXPECT_TRUE(shown.contains(run.path + QStringLiteral(".bak"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Make backup copies"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("not permitted")) || shown.contains(QStringLiteral("denied")))
        << shown.toStdString();

    // Backups switched off in Preferences: the file may be changed.
    const auto preferences = whenModalShown<frmPreferences>([](frmPreferences &dialog) {
        dialog.chkBox(0)->setChecked(false);
        dialog.cmdApply_Click();
        dialog.cmdExit_Click();
    });
    run.window->cmdPreferences_Click();
    ASSERT_TRUE(*preferences);
    run.window->imgEdit_Click();
    EXPECT_TRUE(run.s().EditMode);
    EXPECT_EQ(dialogs().pendingCount(), 0);
}

TEST(ReadOnlyFolder, SaveWritesInPlaceAndEveryFailureHasTheSameNumber)
{
    LockedFolderRun run;
    if (!run.lock.locked())
        GTEST_SKIP() << "the folder cannot be locked here";
    ASSERT_TRUE(run.start(false));
    ASSERT_TRUE(run.s().FileLoaded);
    run.window->imgEdit_Click();
    ASSERT_TRUE(run.s().EditMode);
    run.window->editCell()->setText(QStringLiteral("41"));

    // Over the open file: written in place, nothing said.
    dialogs().expect(QStringLiteral("save"), run.path);
    run.window->cmdSave_Click();
    EXPECT_FALSE(run.s().SaveFailed);
    EXPECT_FALSE(run.s().Dirty);
    EXPECT_EQ(TestSupport::readFile(run.path), QByteArray("A123456789"));

    // What the folder cannot take is reported with one number: a file saved
    // under a new name, and the crash copy (once, however often it is tried).
    const auto expectReport = [](const QString &report) {
        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), report);
    };
    struct Failure {
        const char *what;
        std::function<void()> act; // queues its answers, the report last
    } failures[] = {
        {"save under a new name",
         [&] {
             dialogs().expect(QStringLiteral("save"), QFileInfo(run.path).absolutePath() + QStringLiteral("/new.bin"));
             expectReport(QStringLiteral("CmdSave\r\n70     "));
             run.window->cmdSave_Click();
         }},
        {"auto-save",
         [&] {
             expectReport(QStringLiteral("AutoSaveTimer_Timer\r\n70     "));
             run.s().AutoSaveInterval = 1;
             for (int tick = 0; tick < 5; ++tick)
                 run.window->AutoSaveTimer_Timer();
         }},
    };
    for (const Failure &f : failures) {
        SCOPED_TRACE(f.what);
        run.window->editCell()->setText(QStringLiteral("42"));
        run.window->cmdRight_Click(); // stored: changed since the last save
        ASSERT_TRUE(run.s().DirtySinceAutoSave);
        const qsizetype shownBefore = dialogs().log().size();
        f.act();
        EXPECT_EQ(dialogs().pendingCount(), 0);
        // One report, however often the write was tried.
        EXPECT_EQ(dialogs().log().filter(QStringLiteral("msgbox")).size()
                      - dialogs().log().mid(0, shownBefore).filter(QStringLiteral("msgbox")).size(),
                  1);
    }
    EXPECT_FALSE(QFileInfo::exists(run.path + QStringLiteral(".tmp")));
    EXPECT_EQ(TestSupport::readFile(run.path), QByteArray("A123456789"));
}
