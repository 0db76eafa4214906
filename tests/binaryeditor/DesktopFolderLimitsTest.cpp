// Saves of the built binary editor, as root and as an ordinary user, where a
// new file beside the file would not do: a name near the file system's limit
// (255 bytes), where "<name>.XXXXXX" would pass it, and a folder with the
// append-only attribute (chattr +a), where such a file could never take the
// file's name nor go again. The file is saved all the same, with its owner
// and mode; no box is shown but the one that says why no auto-save copy can
// be kept; nothing but its backup stays beside it. A name with no room for
// its backup's is opened for viewing, which edit mode explains in one box.
#include "TarvikOnDesktop.h"

#include "support/AppendOnlyFolder.h"
#include "support/FileStatus.h"
#include "support/LongNames.h"
#include "support/NativeNames.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/stat.h>

namespace {

const QByteArray kBytes(300, 'L');

QByteArray edited()
{
    QByteArray bytes = kBytes;
    bytes[0] = 'A';
    return bytes;
}

bool fileHolds(const QString &path, const QByteArray &bytes)
{
    return TestSupport::waitUntil([&] { return TestSupport::readFile(path) == bytes; }, TestSupport::kProgramCeilingMs);
}

QStringList savingMarks()
{
    return QDir(ProgramFolder::path()).entryList({QStringLiteral("Tarvik.saving-*")}, QDir::Files | QDir::Hidden);
}

// Edit mode, "41" typed over the first byte.
const QStringList kTypeOverFirstByte{QStringLiteral("alt+e"), QStringLiteral("e"), QStringLiteral("4"),
                                     QStringLiteral("1")};

using LongName = LongNames::Case;

// Root's cases first: the ordinary user's take over the test's home.
const LongName kLongNames[] = {
    {"248 bytes, whose new file fits", "long-a-", "a", 248, false},
    {"249 bytes", "long-b-", "b", 249, false},
    {"255 bytes", "long-c-", "c", 255, false},
    // The new file's name is cut at byte 248, inside a character.
    {"254 bytes of three-byte characters", "long-d-", "\xe4\xb8\xad", 254, false},
    {"249 bytes, the ordinary user", "long-e-", "e", 249, true},
    {"251 bytes, whose backup's name has 255", "long-f-", "f", 251, true},
    {"255 bytes, the ordinary user", "long-h-", "h", 255, true},
    {"250 bytes of three-byte characters", "long-i-", "\xe4\xb8\xad", 250, true},
};

} // namespace

TEST(TarvikFolderLimits, ANameNearTheLimitIsSavedAndLeavesNothingButItsBackupBesideIt)
{
    ASSERT_EQ(RealDesktop::shared().missing(), QString());
    int n = 0;
    for (const LongName &c : kLongNames) {
        SCOPED_TRACE(c.what);
        ++n;
        if (c.ordinary && !OrdinaryUser::available())
            GTEST_SKIP() << "no ordinary user to run the binary editor as";
        const QByteArray name = LongNames::filled(c.start, c.fill, c.bytes, ".bin");
        ASSERT_EQ(name.size(), c.bytes);
        const QString file = TestSupport::writeFile(QStringLiteral("case%1/").arg(n) + QString::fromUtf8(name), kBytes);
        const QByteArray folder = NativeNames::relative(QFileInfo(file).absolutePath());
        ASSERT_EQ(TestSupport::readFile(file), kBytes) << "the file system takes no name of " << c.bytes << " bytes";
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
        // "<name>.bak" and "<name>.tmp" have four bytes more: where they fit,
        // both are written (the auto-save every second), else neither.
        const bool copiesFit = name.size() + 4 <= 255;
        writeTarvikSettings(copiesFit ? QByteArray("Auto Save Interval=1\r\n")
                                      : QByteArray("Make Backup Files=False\r\nAuto Save=False\r\n"));
        const QString copy = file + QStringLiteral(".tmp");

        ScriptedRun run(QStringLiteral("case%1").arg(n), file, "save | " + file.toUtf8() + "\n", c.ordinary);
        ASSERT_FALSE(run.window.isEmpty()) << run.tarvik->output().toStdString();
        ASSERT_EQ(run.ordinary(), c.ordinary && OrdinaryUser::switchTo().has_value());
        const struct stat before = *TestSupport::statusOf(file);
        ASSERT_TRUE(run.keys(kTypeOverFirstByte));
        ASSERT_TRUE(run.tarvik->running()) << run.shown().toStdString();
        if (copiesFit) {
            EXPECT_TRUE(fileHolds(copy, edited())) << run.shown().toStdString();
            ASSERT_TRUE(run.tarvik->running()) << run.shown().toStdString();
        }

        ASSERT_TRUE(run.keys({QStringLiteral("ctrl+s")}));
        EXPECT_TRUE(fileHolds(file, edited())) << run.shown().toStdString() << run.tarvik->output().toStdString();
        ASSERT_TRUE(run.tarvik->running()) << run.shown().toStdString();
        // The copy goes with the save; beside the file only its backup, which
        // holds the bytes before the change.
        QString beside = QString::fromUtf8(name);
        if (copiesFit)
            beside += QStringLiteral("|") + QString::fromUtf8(name + ".bak");
        EXPECT_TRUE(TestSupport::waitUntil([&] { return NativeNames::listing(folder) == beside; },
                                           TestSupport::kProgramCeilingMs))
            << NativeNames::listing(folder).toStdString();
        if (copiesFit) {
            EXPECT_EQ(TestSupport::readFile(file + QStringLiteral(".bak")), kBytes);
        }
        const struct stat after = *TestSupport::statusOf(file);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(savingMarks(), QStringList());
        EXPECT_FALSE(run.shown().contains(QStringLiteral("msgbox"))) << run.shown().toStdString();
        ASSERT_TRUE(run.tarvik->running());
        // Saved: it ends without a question, and takes nothing along.
        ASSERT_TRUE(run.keys({QStringLiteral("alt+F4")}));
        EXPECT_TRUE(run.tarvik->endsCleanly());
        EXPECT_EQ(TestSupport::readFile(file), edited());
        EXPECT_EQ(NativeNames::listing(folder), beside);
    }
}

TEST(TarvikFolderLimits, InAnAppendOnlyFolderTheFileIsSavedInPlaceAndNoCopyIsLeftBesideIt)
{
    ASSERT_EQ(RealDesktop::shared().missing(), QString());
    struct Case {
        const char *what;
        bool ordinary; // run as the ordinary user
    };
    // Root's case first: the ordinary user's takes over the test's home.
    const Case cases[] = {
        {"root", false},
        {"the ordinary user", true},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        if (c.ordinary && !OrdinaryUser::available())
            GTEST_SKIP() << "no ordinary user to run the binary editor as";
        AppendOnlyFolder disk(TestSupport::path(QStringLiteral("disk%1").arg(n)));
        if (!disk.missing().isEmpty())
            GTEST_SKIP() << "no append-only folder can be made here: " << disk.missing().toStdString();
        const QString file = disk.path() + QStringLiteral("/data.bin");
        TestSupport::writeFile(file, kBytes);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
        writeTarvikSettings("Auto Save Interval=1\r\n");
        if (c.ordinary) {
            ASSERT_TRUE(OrdinaryUser::handOverHome());
        }
        if (!disk.lock())
            GTEST_SKIP() << disk.missing().toStdString();
        const struct stat before = *TestSupport::statusOf(file);
        const QByteArray folder = NativeNames::relative(disk.path());
        const QString beside = QStringLiteral("data.bin|data.bin.bak");

        // The auto-save says once why it keeps no copy; then the save.
        ScriptedRun run(QStringLiteral("case%1").arg(n), file,
                        "msgbox | OK | AutoSaveTimer_Timer\nsave | " + file.toUtf8() + "\n", c.ordinary);
        ASSERT_FALSE(run.window.isEmpty()) << run.tarvik->output().toStdString();
        ASSERT_EQ(run.ordinary(), c.ordinary && OrdinaryUser::switchTo().has_value());
        ASSERT_TRUE(run.keys(kTypeOverFirstByte));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return run.shown().contains(QStringLiteral("msgbox")); },
                                           TestSupport::kProgramCeilingMs))
            << NativeNames::listing(folder).toStdString();
        ASSERT_TRUE(run.tarvik->running()) << run.shown().toStdString();
        EXPECT_TRUE(run.shown().contains(QStringLiteral("append-only"))) << run.shown().toStdString();
        EXPECT_EQ(NativeNames::listing(folder), beside);
        EXPECT_EQ(TestSupport::readFile(file + QStringLiteral(".bak")), kBytes);

        ASSERT_TRUE(run.keys({QStringLiteral("ctrl+s")}));
        EXPECT_TRUE(fileHolds(file, edited())) << run.shown().toStdString() << run.tarvik->output().toStdString();
        ASSERT_TRUE(run.tarvik->running()) << run.shown().toStdString();
        EXPECT_TRUE(TestSupport::waitUntil([] { return savingMarks().isEmpty(); }, TestSupport::kProgramCeilingMs))
            << savingMarks().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(NativeNames::listing(folder), beside);
        // Written over itself: the same file, with its owner and mode.
        const struct stat after = *TestSupport::statusOf(file);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        // The one box, and the save.
        EXPECT_EQ(run.shown().trimmed().count(QLatin1Char('\n')), 1) << run.shown().toStdString();
        ASSERT_TRUE(run.tarvik->running());
        ASSERT_TRUE(run.keys({QStringLiteral("alt+F4")}));
        EXPECT_TRUE(run.tarvik->endsCleanly());
        EXPECT_EQ(TestSupport::readFile(file), edited());
        EXPECT_EQ(NativeNames::listing(folder), beside);
    }
}

// Through the Save As dialog itself, as a person saves: the name of 255
// bytes it proposes is taken, and the file is written over once Yes says so.
TEST(TarvikFolderLimits, TheSaveAsDialogSavesOverANameOfTheLimit)
{
    const QByteArray name = LongNames::filled("dialog-", "\xe4\xb8\xad", 255, ".bin");
    const QString file = TestSupport::writeFile(QStringLiteral("dialog/") + QString::fromUtf8(name), kBytes);
    ASSERT_EQ(TestSupport::readFile(file), kBytes);
    const QByteArray folder = NativeNames::relative(QFileInfo(file).absolutePath());
    writeTarvikSettings("Make Backup Files=False\r\nAuto Save=False\r\n");
    TarvikOn run(file);
    ASSERT_EQ(run.desktop.missing(), QString());
    ASSERT_FALSE(run.window.isEmpty()) << run.tarvik.output().toStdString();
    ASSERT_TRUE(run.treeHas(QStringLiteral("label | 300 bytes")));
    ASSERT_TRUE(run.typeIntoFirstByte());
    ASSERT_TRUE(run.saveOverTheFile());
    EXPECT_TRUE(fileHolds(file, edited())) << run.tree().toStdString();
    ASSERT_TRUE(run.tarvik.running());
    EXPECT_EQ(NativeNames::listing(folder), QString::fromUtf8(name));
    EXPECT_FALSE(run.tree().contains(QStringLiteral("CmdSave"))) << run.tree().toStdString();
    // Saved: it ends without a question.
    ASSERT_TRUE(run.keyToWindow(QStringLiteral("alt+F4")));
    EXPECT_TRUE(run.tarvik.endsCleanly());
    EXPECT_EQ(TestSupport::readFile(file), edited());
}

// A name of 253 to 255 bytes leaves no room for "<name>.bak": the open
// shows the file and says nothing; edit mode says why in one clear box.
TEST(TarvikFolderLimits, ANameWithNoRoomForItsBackupIsToldOnceByEditMode)
{
    ASSERT_EQ(RealDesktop::shared().missing(), QString());
    const QString tooLong = QString::fromLocal8Bit(std::strerror(ENAMETOOLONG));
    const LongNames::Case cases[] = {
        {"253 bytes", "nobak-a-", "a", 253, false},
        {"255 bytes of three-byte characters", "nobak-b-", "\xe4\xb8\xad", 255, false},
        {"254 bytes, the ordinary user", "nobak-c-", "c", 254, true},
    };
    const QByteArray bytes(300, 'n');
    int n = 0;
    for (const LongNames::Case &c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        if (c.ordinary && !OrdinaryUser::available())
            GTEST_SKIP() << "no ordinary user to run the binary editor as";
        writeTarvikSettings("");
        const QByteArray name = LongNames::filled(c.start, c.fill, c.bytes, ".bin");
        const QString file = TestSupport::writeFile(QStringLiteral("name%1/").arg(n) + QString::fromUtf8(name), bytes);
        ASSERT_EQ(TestSupport::readFile(file), bytes) << "the file system takes no name of " << c.bytes << " bytes";
        const QByteArray folder = NativeNames::relative(QFileInfo(file).absolutePath());

        ScriptedRun run(QStringLiteral("name%1").arg(n), file,
                        "msgbox | OK | No backup copy of this file could be made\n", c.ordinary);
        ASSERT_FALSE(run.window.isEmpty()) << run.tarvik->output().toStdString() << run.shown().toStdString();
        ASSERT_TRUE(run.keys({QStringLiteral("alt+e"), QStringLiteral("e")}));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return run.shown().contains(QStringLiteral("viewing only")); },
                                           TestSupport::kProgramCeilingMs))
            << run.shown().toStdString();
        ASSERT_TRUE(run.tarvik->running()) << run.shown().toStdString();
        const QString told = run.shown();
        EXPECT_EQ(told.count(QStringLiteral("msgbox")), 1) << told.toStdString();
        EXPECT_TRUE(told.contains(tooLong)) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("cmdFileOpen_Click"))) << told.toStdString();
        EXPECT_EQ(NativeNames::listing(folder), QString::fromUtf8(name));
        ::kill(pid_t(run.tarvik->processId()), SIGTERM);
        EXPECT_TRUE(run.tarvik->endsCleanly());
        EXPECT_EQ(TestSupport::readFile(file), bytes);
    }
}
