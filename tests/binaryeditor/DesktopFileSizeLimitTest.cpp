// The built binary editor under a limit on the size of the files it may
// write (`ulimit -f`), as root and as an ordinary user: a file larger than
// the limit opens and is shown; edit mode, which needs its backup, says in
// one clear box why the file is open for viewing only; with backups off, the auto-save copy and the save
// are refused with the system's reason, told once each. The program runs on,
// the file keeps its bytes, and nothing is left beside it.
#include "TarvikOnDesktop.h"

#include "support/FileSizeLimited.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>

namespace {

constexpr qint64 kLimit = 1024 * 1024;

// Larger than the limit: the program's own memory file for its bytes, its
// backup, its auto-save copy and its save would all pass it.
QByteArray bigBytes()
{
    QByteArray bytes(3 * kLimit, '\0');
    for (qsizetype at = 0; at < bytes.size(); ++at)
        bytes[at] = char('a' + at % 26);
    return bytes;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Edit mode, "41" typed over the first byte.
const QStringList kTypeOverFirstByte{QStringLiteral("alt+e"), QStringLiteral("e"), QStringLiteral("4"),
                                     QStringLiteral("1")};

struct Case {
    const char *what;
    bool ordinary; // run as the ordinary user
};
// Root's case first: the ordinary user's takes over the test's home.
const Case kCases[] = {{"root", false}, {"the ordinary user", true}};

bool preconditions()
{
    return RealDesktop::shared().missing().isEmpty() && !FileSizeLimited::prlimit().isEmpty()
           && FileSizeLimited::signalAtDefault();
}

class TarvikFileSizeLimit : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!preconditions())
            GTEST_SKIP() << "no desktop, no prlimit, or SIGXFSZ ignored by the test program";
    }

    // Runs `step` for each case in turn, root's first, with the settings
    // written and the big file in a folder of the case's own, named by
    // `stem` and the case's number; it stops at the first fatal failure.
    void forEachCase(
        const char *settings, const QString &stem,
        const std::function<void(bool ordinary, const QString &name, const QString &folder, const QString &file)> &step)
    {
        int n = 0;
        for (const Case &c : kCases) {
            SCOPED_TRACE(c.what);
            ++n;
            if (c.ordinary && !OrdinaryUser::available())
                GTEST_SKIP() << "no ordinary user to run the binary editor as";
            writeTarvikSettings(settings);
            const QString name = stem + QString::number(n);
            const QString folder = TestSupport::path(name);
            const QString file = TestSupport::writeFile(name + QStringLiteral("/big.bin"), bytes);
            step(c.ordinary, name, folder, file);
            if (HasFatalFailure())
                return;
        }
    }

    const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
    const QByteArray bytes = bigBytes();
};

} // namespace

TEST_F(TarvikFileSizeLimit, AFileLargerThanTheLimitIsShownAndEditModeSaysWhyItIsNotChanged)
{
    forEachCase(
        "", QStringLiteral("open"),
        [&](bool ordinary, const QString &name, const QString &folder, const QString &file) {
            ScriptedRun run(name, file, "msgbox | OK | No backup copy of this file could be made\n", ordinary, kLimit);
            ASSERT_FALSE(run.window.isEmpty()) << run.tarvik->output().toStdString() << run.shown().toStdString();
            ASSERT_TRUE(run.tarvik->running()) << run.shown().toStdString();
            ASSERT_EQ(run.ordinary(), ordinary && OrdinaryUser::switchTo().has_value());
            ASSERT_TRUE(run.keys({QStringLiteral("alt+e"), QStringLiteral("e")}));
            EXPECT_TRUE(TestSupport::waitUntil([&] { return run.shown().contains(QStringLiteral("msgbox")); },
                                               TestSupport::kProgramCeilingMs))
                << run.tarvik->output().toStdString();
            ASSERT_TRUE(run.tarvik->running()) << run.shown().toStdString();
            // One box: the clear one, with the system's reason.
            const QString told = run.shown();
            EXPECT_EQ(told.count(QStringLiteral("msgbox")), 1) << told.toStdString();
            EXPECT_TRUE(told.contains(QStringLiteral("viewing only"))) << told.toStdString();
            EXPECT_TRUE(told.contains(tooLarge)) << told.toStdString();
            EXPECT_FALSE(told.contains(QStringLiteral("cmdFileOpen_Click"))) << told.toStdString();
            EXPECT_EQ(entries(folder), QStringList{QStringLiteral("big.bin")});
            EXPECT_EQ(TestSupport::readFile(file), bytes);
            ::kill(pid_t(run.tarvik->processId()), SIGTERM);
            EXPECT_TRUE(run.tarvik->endsCleanly());
            EXPECT_EQ(entries(folder), QStringList{QStringLiteral("big.bin")});
        });
}

TEST_F(TarvikFileSizeLimit, WithBackupsOffTheAutoSaveCopyAndTheSaveAreRefusedAndToldOnce)
{
    forEachCase(
        "Make Backup Files=False\r\nAuto Save Interval=1\r\n", QStringLiteral("save"),
        [&](bool ordinary, const QString &name, const QString &folder, const QString &file) {
            ScriptedRun run(name, file,
                            "msgbox | OK | AutoSaveTimer_Timer\nsave | " + file.toUtf8() + "\nmsgbox | OK | CmdSave\n",
                            ordinary, kLimit);
            ASSERT_FALSE(run.window.isEmpty()) << run.tarvik->output().toStdString() << run.shown().toStdString();
            ASSERT_TRUE(run.tarvik->running()) << run.shown().toStdString();
            ASSERT_TRUE(run.keys(kTypeOverFirstByte));
            // The tick every second: the copy cannot be written whole, and goes.
            EXPECT_TRUE(
                TestSupport::waitUntil([&] { return run.shown().contains(QStringLiteral("AutoSaveTimer_Timer")); },
                                       TestSupport::kProgramCeilingMs))
                << run.tarvik->output().toStdString();
            ASSERT_TRUE(run.tarvik->running()) << run.shown().toStdString();
            EXPECT_TRUE(run.shown().contains(tooLarge)) << run.shown().toStdString();
            EXPECT_EQ(entries(folder), QStringList{QStringLiteral("big.bin")});

            ASSERT_TRUE(run.keys({QStringLiteral("ctrl+s")}));
            EXPECT_TRUE(TestSupport::waitUntil([&] { return run.shown().contains(QStringLiteral("CmdSave")); },
                                               TestSupport::kProgramCeilingMs))
                << run.tarvik->output().toStdString() << run.shown().toStdString();
            ASSERT_TRUE(run.tarvik->running()) << run.shown().toStdString();
            const QString told = run.shown();
            // Each failure told once, in the system's words; the ticks that came
            // meanwhile said nothing more.
            EXPECT_EQ(told.count(QStringLiteral("msgbox")), 2) << told.toStdString();
            EXPECT_EQ(told.count(tooLarge), 2) << told.toStdString();
            EXPECT_FALSE(told.contains(QStringLiteral("UNEXPECTED"))) << told.toStdString();
            EXPECT_EQ(TestSupport::readFile(file), bytes);
            EXPECT_EQ(entries(folder), QStringList{QStringLiteral("big.bin")});
            ASSERT_TRUE(run.tarvik->running()) << run.shown().toStdString();
            ::kill(pid_t(run.tarvik->processId()), SIGKILL);
            ASSERT_TRUE(TestSupport::waitUntil([&] { return run.tarvik->process().state() == QProcess::NotRunning; },
                                               TestSupport::kProgramCeilingMs));
        });
}
