// A save, its backup and its auto-save copy where a new file beside the file
// would not do: a name near the file system's limit (255 bytes), where
// "<name>.XXXXXX" would pass it, and a folder with the append-only attribute
// (chattr +a), where a new file could never take the file's name nor go
// again. The file is saved all the same, with its mode, no box says anything
// but the system's reason, and nothing but its backup stays beside it.
#include "EditorFixture.h"
#include "TarvikOnDesktop.h"

#include "support/AppendOnlyFolder.h"
#include "support/FileStatus.h"
#include "support/LongNames.h"
#include "support/NativeNames.h"

#include "platform/NativeFileName.h"
#include "platform/ProgramFolder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include <sys/stat.h>

using namespace Tarvik;

using TestSupport::dialogs;

namespace {

const QByteArray kOld("0123456789");
// "41" typed over byte 1 gives "A123456789".
const QByteArray kNew("A123456789");

QStringList messageBoxes()
{
    return dialogs().log().filter(QStringLiteral("msgbox"));
}

QStringList savingMarks()
{
    return QDir(ProgramFolder::path()).entryList({QStringLiteral("Tarvik.saving-*")}, QDir::Files | QDir::Hidden);
}

// Types over byte 1.
void typeOverFirstByte(OpenEditor &e)
{
    e.enterEditMode();
    ASSERT_TRUE(e.s().EditMode);
    e.type(QStringLiteral("41"));
}

// "41" typed over the first byte, then three auto-save ticks, which say
// once why no copy is kept (an answered box).
void typeAndTickThreeTimes(OpenEditor &e)
{
    typeOverFirstByte(e);
    e.s().AutoSaveInterval = 1;
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("AutoSaveTimer_Timer\r\n"));
    for (int tick = 0; tick < 3; ++tick)
        e.window.AutoSaveTimer_Timer();
    EXPECT_EQ(dialogs().pendingCount(), 0);
}

// Saves to the path the editor proposes.
void save(OpenEditor &e)
{
    dialogs().expect(QStringLiteral("save"), e.path);
    e.window.action(QStringLiteral("mnuFileSave"))->trigger();
    EXPECT_EQ(dialogs().pendingCount(), 0);
    EXPECT_FALSE(e.s().SaveFailed) << messageBoxes().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(e.s().Dirty);
}

struct NearLimit {
    const char *what;
    // The name's first bytes, filled up with `fill` to `bytes` bytes, ".bin"
    // included.
    const char *start;
    const char *fill;
    int bytes;
};

const NearLimit kNearLimit[] = {
    {"248 bytes, whose new file fits", "near-a-", "a", 248},
    {"249 bytes", "near-b-", "b", 249},
    {"251 bytes, whose backup's name has 255", "near-c-", "c", 251},
    {"252 bytes, with no room for a backup", "near-d-", "d", 252},
    {"255 bytes", "near-e-", "e", 255},
    // The new file's name is cut at byte 248, inside a character.
    {"254 bytes of three-byte characters", "near-f-", "\xe4\xb8\xad", 254},
    {"250 bytes of three-byte characters", "near-g-", "\xe4\xb8\xad", 250},
};

} // namespace

TEST(SaveFolderLimits, ANameNearTheLimitIsSavedWithItsCopiesAndLeavesNothingElseBesideIt)
{
    int n = 0;
    for (const NearLimit &c : kNearLimit) {
        SCOPED_TRACE(c.what);
        ++n;
        dialogs().clear();
        const QByteArray name = LongNames::filled(c.start, c.fill, c.bytes, ".bin");
        ASSERT_EQ(name.size(), c.bytes);
        // "<name>.bak" and "<name>.tmp" have four bytes more: where they do
        // not fit, there is no backup and no auto-save copy (switched off).
        const bool copiesFit = name.size() + 4 <= 255;
        writeTarvikSettings(copiesFit ? QByteArray() : QByteArray("Make Backup Files=False\r\nAuto Save=False\r\n"));
        OpenEditor e(kOld, 16, 32, QStringLiteral("near%1/").arg(n) + QString::fromUtf8(name));
        const QByteArray folder = NativeNames::relative(QFileInfo(e.path).absolutePath());
        ASSERT_EQ(TestSupport::readFile(e.path), kOld) << "the file system takes no name of " << c.bytes << " bytes";
        ASSERT_TRUE(e.started);
        e.window.files().settleBackup();
        EXPECT_EQ(messageBoxes(), QStringList());
        ASSERT_EQ(::chmod(QFile::encodeName(e.path).constData(), 0640), 0);
        const QString backup = e.path + QStringLiteral(".bak");
        const QString copy = e.path + QStringLiteral(".tmp");
        if (copiesFit) {
            EXPECT_EQ(TestSupport::readFile(backup), kOld);
        }

        typeOverFirstByte(e);
        if (copiesFit) {
            // The auto-save copy is written, and goes with the save.
            e.s().AutoSaveInterval = 1;
            e.window.AutoSaveTimer_Timer();
            EXPECT_EQ(TestSupport::readFile(copy), kNew);
        }
        save(e);
        EXPECT_EQ(TestSupport::readFile(e.path), kNew);
        const std::optional<struct stat> saved = TestSupport::statusOf(e.path);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->st_mode & 07777, mode_t(0640));
        QString beside = QString::fromUtf8(name);
        if (copiesFit)
            beside += QStringLiteral("|") + QString::fromUtf8(name + ".bak");
        EXPECT_EQ(NativeNames::listing(folder), beside);
        if (copiesFit) {
            EXPECT_EQ(TestSupport::readFile(backup), kOld);
        }
        EXPECT_EQ(savingMarks(), QStringList());
        EXPECT_EQ(messageBoxes(), QStringList());
    }
}

TEST(SaveFolderLimits, InAnAppendOnlyFolderTheFileIsSavedInPlaceAndNoCopyIsLeftBesideIt)
{
    struct Case {
        const char *what;
        QByteArray name;
        bool earlierBackup; // a backup of an earlier open is there
    };
    const Case cases[] = {
        {"a first open", "data.bin", false},
        {"a backup of an earlier open", "data.bin", true},
        {"a name of 255 bytes", LongNames::filled("append-", "a", 255, ".bin"), false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        dialogs().clear();
        AppendOnlyFolder disk(TestSupport::path(QStringLiteral("disk%1").arg(n)));
        if (!disk.missing().isEmpty())
            GTEST_SKIP() << "no append-only folder can be made here: " << disk.missing().toStdString();
        const bool copiesFit = c.name.size() + 4 <= 255;
        const QString file = disk.path() + QLatin1Char('/') + QString::fromUtf8(c.name);
        if (c.earlierBackup) {
            TestSupport::writeFile(file + QStringLiteral(".bak"), "an earlier backup");
        }
        TestSupport::writeFile(file, kOld);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
        if (!disk.lock())
            GTEST_SKIP() << disk.missing().toStdString();
        const struct stat before = *TestSupport::statusOf(file);
        writeTarvikSettings(copiesFit ? QByteArray() : QByteArray("Make Backup Files=False\r\n"));

        OpenEditor e(kOld, 16, 32, file);
        ASSERT_TRUE(e.started);
        e.window.files().settleBackup();
        EXPECT_EQ(messageBoxes(), QStringList());
        const QByteArray folder = NativeNames::relative(disk.path());
        QString beside = QString::fromUtf8(c.name);
        if (copiesFit)
            beside += QStringLiteral("|") + QString::fromUtf8(c.name + ".bak");
        EXPECT_EQ(NativeNames::listing(folder), beside);
        if (copiesFit) {
            EXPECT_EQ(TestSupport::readFile(file + QStringLiteral(".bak")), kOld);
        }

        // No auto-save copy is made where it could never go again: that is
        // said once, with the reason.
        typeAndTickThreeTimes(e);
        ASSERT_EQ(messageBoxes().size(), 1);
        EXPECT_TRUE(messageBoxes().constFirst().contains(QStringLiteral("append-only")))
            << messageBoxes().constFirst().toStdString();
        EXPECT_EQ(NativeNames::listing(folder), beside);

        save(e);
        EXPECT_EQ(TestSupport::readFile(file), kNew);
        // Written over itself: the same file, with its owner and mode.
        const struct stat after = *TestSupport::statusOf(file);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(NativeNames::listing(folder), beside);
        EXPECT_EQ(savingMarks(), QStringList());
        EXPECT_EQ(messageBoxes().size(), 1) << messageBoxes().join(QLatin1Char('|')).toStdString();

        // Asked to end with bytes unsaved, it keeps them there all the same:
        // the copy stays, but the bytes are not lost.
        if (copiesFit) {
            e.window.cmdRight_Click();
            e.type(QStringLiteral("42"));
            e.window.endOnSignal();
            EXPECT_EQ(TestSupport::readFile(file + QStringLiteral(".tmp")), QByteArray("AB23456789"));
            EXPECT_EQ(TestSupport::readFile(file), kNew);
            EXPECT_EQ(messageBoxes().size(), 1) << messageBoxes().join(QLatin1Char('|')).toStdString();
        }
    }
}

// Where "<name>.bak" and "<name>.tmp" would pass the limit, the open shows
// the file and says nothing; edit mode says in one clear box why it is open
// for viewing only, with the system's reason; the auto-save says so once.
TEST(SaveFolderLimits, WhereNoCopyNameFitsEditModeAndTheAutoSaveSayWhy)
{
    const QByteArray name = LongNames::filled("no-copy-", "n", 253, ".bin");
    const QString tooLong = qt_error_string(ENAMETOOLONG);
    OpenEditor e(kOld, 16, 32, QStringLiteral("no-copy/") + QString::fromUtf8(name));
    ASSERT_TRUE(e.started);
    e.window.files().settleBackup();
    EXPECT_EQ(messageBoxes(), QStringList());
    EXPECT_TRUE(e.s().FileLoaded);
    EXPECT_EQ(e.s().FileData, kOld);
    dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                     QStringLiteral("No backup copy of this file could be made:"));
    e.enterEditMode();
    EXPECT_EQ(dialogs().pendingCount(), 0);
    EXPECT_FALSE(e.s().EditMode);
    ASSERT_EQ(messageBoxes().size(), 1);
    EXPECT_TRUE(messageBoxes().constLast().contains(tooLong)) << messageBoxes().constLast().toStdString();
    EXPECT_TRUE(messageBoxes().constLast().contains(QStringLiteral("viewing only")))
        << messageBoxes().constLast().toStdString();

    // The auto-save (with backups off, the bytes may be changed).
    e.s().MakeBackup = false;
    typeAndTickThreeTimes(e);
    ASSERT_EQ(messageBoxes().size(), 2);
    EXPECT_TRUE(messageBoxes().constLast().contains(tooLong)) << messageBoxes().constLast().toStdString();
    EXPECT_EQ(NativeNames::listing(NativeNames::relative(QFileInfo(e.path).absolutePath())), QString::fromUtf8(name));
}

// A file saved under a new name is made as any new file, whatever the
// length of its name: readable by those the umask lets read it.
TEST(SaveFolderLimits, SavedUnderANewLongNameTheFileIsMadeAsAnyNewFile)
{
    const NativeNames::Cleanup cleanup;
    OpenEditor e(kOld, 16, 32, QStringLiteral("new/opened.bin"));
    ASSERT_TRUE(e.started);
    e.window.files().settleBackup();
    const QString folder = QFileInfo(e.path).absolutePath();
    const QString made = TestSupport::writeFile(folder + QStringLiteral("/made-by-qfile.bin"), kOld);
    const mode_t newFileMode = TestSupport::statusOf(made)->st_mode & 07777;
    const struct {
        const char *what;
        QByteArray name;
    } cases[] = {
        {"a short name", "short.bin"},
        {"255 bytes", LongNames::filled("new-a-", "a", 255, ".bin")},
        {"254 bytes of three-byte characters", LongNames::filled("new-b-", "\xe4\xb8\xad", 254, ".bin")},
        {"a name that is not UTF-8", "caf\xE9.bin"},
    };
    typeOverFirstByte(e);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray relative = NativeNames::relative(folder) + '/' + c.name;
        const QString path = NativeFileName::decode(NativeNames::home() + '/' + relative);
        dialogs().expect(QStringLiteral("save"), path);
        e.window.action(QStringLiteral("mnuFileSave"))->trigger();
        EXPECT_EQ(dialogs().pendingCount(), 0);
        EXPECT_FALSE(e.s().SaveFailed) << messageBoxes().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(NativeNames::readFile(relative), kNew);
        struct stat saved {};
        ASSERT_EQ(::stat(NativeFileName::encode(path).constData(), &saved), 0);
        EXPECT_EQ(saved.st_mode & 07777, newFileMode) << std::oct << (saved.st_mode & 07777);
    }
    EXPECT_EQ(messageBoxes(), QStringList());
}
