// What a save of the built binary editor on the desktop keeps of the file it
// writes: what another program wrote to it meanwhile (written over only when
// the person says so), the file itself when it is only looked at ("/v"),
// and the file's mode, owner and group.
#include "TarvikOnDesktop.h"

#include "FileAttributes.h"

#include "support/NativeNames.h"

#include "platform/NativeFileName.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <optional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Starts the built binary editor on the desktop and checks what a save leaves of the file it
// writes. The cases cover a change made by another program meanwhile, which is written over only
// after Yes, a "/v" run that writes nothing whichever way of saving is tried, and the file's mode,
// owner, group, ACL and extended attributes. statusOf takes the stat snapshots that are compared
// before and after a save, and writeBytes acts as the other program. Each loop case writes its own
// numbered file, so no case sees another case's leftovers.
std::optional<struct stat> statusOf(const QString &path)
{
    struct stat status {};
    // Any stat failure, such as a missing file or a folder that may not be searched, gives
    // nullopt, so every caller asserts on the result before it reads a field.
    if (::stat(NativeFileName::encode(path).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

bool writeBytes(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode)
{
    QFile file(path);
    // A short write or a failed flush counts as failure. The QFile closes when it goes out of
    // scope, so the bytes have reached the file by the time a change lambda returns.
    return file.open(mode) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

TEST(TarvikSaves, WhatAnotherProgramWroteMeanwhileIsWrittenOverOnlyWhenThePersonSaysSo)
{
    const QByteArray opened("0123456789abcdefghij");
    QByteArray edited = opened;
    edited[0] = 'A';
    // The three changes touch the file differently. Appending grows it from 20 to 45 bytes. The
    // rewrite replaces all 20 bytes in place, because ReadWrite does not truncate, so only the
    // contents differ. The rename puts a new file under the old name, so the editor's file now has
    // a different inode.
    struct Case {
        const char *what;
        std::function<bool(const QString &file)> change;
    } cases[] = {
        {"bytes appended",
         [](const QString &file) {
             return writeBytes(file, "APPENDED-BY-OTHER-PROGRAM", QIODevice::WriteOnly | QIODevice::Append);
         }},
        {"as many bytes written anew",
         [](const QString &file) { return writeBytes(file, "ABCDEFGHIJ0123456789", QIODevice::ReadWrite); }},
        {"replaced by a new file",
         [](const QString &file) {
             const QString other = file + QStringLiteral(".new");
             // The rename replaces the name in one step, so the editor never sees the name
             // missing. The "8 bytes" test of nothing else is needed.
             return writeBytes(other, "REPLACED", QIODevice::WriteOnly) && ::rename(QFile::encodeName(other).constData(),
                                                                                   QFile::encodeName(file).constData())
                                                                           == 0;
         }},
    };
    // The counter gives outside1.bin, outside2.bin and outside3.bin, one fresh file per case.
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = TestSupport::writeFile(QStringLiteral("outside%1.bin").arg(++n), opened);
        TarvikOn run(file);
        ASSERT_EQ(run.desktop.missing(), QString());
        ASSERT_FALSE(run.window.isEmpty()) << run.tarvik.output().toStdString();
        ASSERT_TRUE(run.treeHas(QStringLiteral("label | 20 bytes")));
        ASSERT_TRUE(run.typeIntoFirstByte());
        ASSERT_TRUE(c.change(file));
        // This snapshot is the other program's result, and answering No must leave it exactly as
        // it is.
        const QByteArray outside = TestSupport::readFile(file);

        // No: nothing is written, the change stays.
        ASSERT_TRUE(run.saveOverTheFile());
        ASSERT_TRUE(run.treeHas(QStringLiteral("has been changed by another program"))) << c.what;
        ASSERT_TRUE(run.click(QStringLiteral("push button"), QStringLiteral("No")));
        ASSERT_TRUE(run.tarvik.running());
        EXPECT_EQ(TestSupport::readFile(file), outside);

        // Asked again, Yes: the person's version is written.
        ASSERT_TRUE(run.saveOverTheFile());
        ASSERT_TRUE(run.treeHas(QStringLiteral("has been changed by another program")));
        ASSERT_TRUE(run.click(QStringLiteral("push button"), QStringLiteral("Yes")));
        // The write happens inside the program after the click, so the test polls instead of
        // reading the file once.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(file) == edited; },
                                           TestSupport::kProgramCeilingMs))
            << TestSupport::readFile(file).toStdString();
        ASSERT_TRUE(run.tarvik.running());
        // Saved: it closes without a question.
        ASSERT_TRUE(run.desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), run.window,
                                         QStringLiteral("key"), QStringLiteral("--clearmodifiers"),
                                         QStringLiteral("alt+F4")}));
        // Closing with no question asked is the sign that the program counts the file as saved.
        EXPECT_TRUE(run.tarvik.endsCleanly());
        EXPECT_EQ(TestSupport::readFile(file), edited);
    }
}

TEST(TarvikSaves, LookingWithoutChangingWritesNothingByAnyWayOfSaving)
{
    RealDesktop &desktop = RealDesktop::shared();
    ASSERT_EQ(desktop.missing(), QString());
    const QByteArray bytes(300, 'V');
    struct Case {
        const char *what;
        QStringList keys;
    } cases[] = {
        {"Ctrl+S", {QStringLiteral("ctrl+s")}},
        {"File > Save", {QStringLiteral("alt+f"), QStringLiteral("s")}},
        {"File > Save As...", {QStringLiteral("alt+f"), QStringLiteral("a")}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = TestSupport::writeFile(QStringLiteral("look%1.bin").arg(++n), bytes);
        // This snapshot is taken before the program starts, so any write by the program shows up
        // as a changed inode or modification time.
        const std::optional<struct stat> before = statusOf(file);
        ASSERT_TRUE(before);
        // The Go To box alone is expected: it comes after the keys, so once
        // it is there, the keys were handled. Any other box ends the program.
        const QString script = TestSupport::writeFile(QStringLiteral("look%1.txt").arg(n),
                                                      "input | <cancel> | Byte Number\n");
        const QString log = TestSupport::path(QStringLiteral("look%1.log").arg(n));
        QProcessEnvironment env;
        env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"), script);
        env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), log);
        DesktopProgram tarvik(QStringLiteral("Tarvik"), {QStringLiteral("/v"), file}, env);
        const QString window = desktop.waitForWindow(QStringLiteral("^Orvane Quorbel BinEditor$"));
        ASSERT_FALSE(window.isEmpty()) << tarvik.output().toStdString();
        ASSERT_TRUE(tarvik.running());
        // After each way of saving, two Escapes close whatever box the save opened, and Alt+S then
        // G opens Go To. For "File > Save As..." the keys are alt+f, a, Escape, Escape, alt+s, g.
        for (const QString &key : c.keys + QStringList{QStringLiteral("Escape"), QStringLiteral("Escape"),
                                                       QStringLiteral("alt+s"), QStringLiteral("g")}) {
            // (A program that ended on a box it should not show takes no key.)
            if (!desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                                  QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key}))
                break;
        }
        // The wait ends on either the Go To box being logged or the program ending, so a program
        // that quits on an unexpected box does not cost the whole time limit.
        EXPECT_TRUE(TestSupport::waitUntil(
            [&] { return TestSupport::readFile(log).contains("input |") || !tarvik.running(); },
            TestSupport::kProgramCeilingMs));
        EXPECT_TRUE(tarvik.running());
        const QString shown = QString::fromUtf8(TestSupport::readFile(log)).trimmed();
        // After trimming, zero newlines means exactly one box was shown. Any box a save brought up
        // would have been logged before the Go To box.
        EXPECT_EQ(shown.count(QLatin1Char('\n')), 0) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("input |"))) << shown.toStdString();
        // The file itself was not written: its bytes, inode and time stand.
        const std::optional<struct stat> after = statusOf(file);
        ASSERT_TRUE(after);
        // The same inode rules out a new file renamed over the name. The same seconds and
        // nanoseconds of the modification time rule out a write in place.
        EXPECT_EQ(after->st_ino, before->st_ino);
        EXPECT_EQ(after->st_mtim.tv_sec, before->st_mtim.tv_sec);
        EXPECT_EQ(after->st_mtim.tv_nsec, before->st_mtim.tv_nsec);
        EXPECT_EQ(TestSupport::readFile(file), bytes);
        ::kill(pid_t(tarvik.processId()), SIGTERM);
        EXPECT_TRUE(tarvik.endsCleanly());
    }
}

TEST(TarvikSaves, TheFileKeepsItsModeOwnerAndGroup)
{
    const NativeNames::Cleanup cleanup;
    ASSERT_TRUE(QDir().mkpath(TestSupport::path(QStringLiteral("kept"))));
    const struct passwd *nobody = ::getpwnam("nobody");
    // getpwnam gives null when there is no "nobody" user, so root-only cases need both an
    // effective uid of 0 and that user.
    const bool root = ::geteuid() == 0 && nobody;
    struct Case {
        const char *what;
        QByteArray name; // below the test's "work" folder
        mode_t mode;
        bool nobodysOwn;   // owned by nobody
        bool nobodysGroup; // in nobody's group
    } cases[] = {
        {"a name that is not UTF-8, 0664", QByteArray("kept/caf\xE9.bin"), 0664, false, false},
        {"its UTF-8 twin, 0664", QByteArray("kept/caf\xC3\xA9.bin"), 0664, false, false},
        {"nobody's file, its group, 0664", QByteArray("kept/nobody.bin"), 0664, true, true},
        {"root's file in nobody's group, 0640", QByteArray("kept/group.bin"), 0640, false, true},
    };
    const QByteArray before(300, 'K');
    QByteArray edited = before;
    edited[0] = 'A';
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Printing and continuing skips only this case. GTEST_SKIP would end the whole test and
        // drop the cases that need no root.
        if ((c.nobodysOwn || c.nobodysGroup) && !root) {
            std::cout << "[ SKIPPED  ] " << c.what << ": only root gives a file to another user\n";
            continue;
        }
        const QString file = NativeNames::writeFile("work/" + c.name, before);
        ASSERT_FALSE(file.isEmpty());
        const QByteArray native = NativeFileName::encode(file);
        ASSERT_EQ(::chmod(native.constData(), c.mode), 0);
        // Cases that are not nobody's keep the test's own effective ids, and chown to those ids is
        // allowed without root.
        const uid_t owner = c.nobodysOwn ? nobody->pw_uid : ::geteuid();
        const gid_t group = c.nobodysGroup ? nobody->pw_gid : ::getegid();
        ASSERT_EQ(::chown(native.constData(), owner, group), 0);

        TarvikOn run(file);
        ASSERT_EQ(run.desktop.missing(), QString());
        ASSERT_FALSE(run.window.isEmpty()) << run.tarvik.output().toStdString();
        ASSERT_TRUE(run.treeHas(QStringLiteral("label | 300 bytes")));
        ASSERT_TRUE(run.typeIntoFirstByte());
        ASSERT_TRUE(run.saveOverTheFile());
        EXPECT_TRUE(TestSupport::waitUntil([&] { return NativeNames::readFile("work/" + c.name) == edited; },
                                           TestSupport::kProgramCeilingMs));
        ASSERT_TRUE(run.tarvik.running());
        const std::optional<struct stat> after = statusOf(file);
        ASSERT_TRUE(after);
        // The 07777 mask keeps the permission bits together with setuid, setgid and sticky and
        // drops the file-type bits. A failure prints the mode in octal, for example 644 against
        // 664.
        EXPECT_EQ(after->st_mode & 07777, c.mode) << std::oct << (after->st_mode & 07777);
        EXPECT_EQ(after->st_uid, owner);
        EXPECT_EQ(after->st_gid, group);
        ::kill(pid_t(run.tarvik.processId()), SIGTERM);
        EXPECT_TRUE(run.tarvik.endsCleanly());
    }
}

// Root's save keeps the file's ACL (one that denies the ordinary user) and
// its extended attributes: who may read the file stays as it was.
TEST(TarvikSaves, TheAclAndExtendedAttributesStay)
{
    using namespace FileAttributes;
    if (::geteuid() != 0)
        GTEST_SKIP() << "whether the user nobody may read the file is tried by root";
    // The ordinary user may pass through to the files.
    ASSERT_EQ(::chmod(QFile::encodeName(TestSupport::home()).constData(), 0711), 0);
    const QByteArray before(300, 'L');
    const QString file = TestSupport::writeFile(QStringLiteral("acl/denied.bin"), before);
    const QString open = TestSupport::writeFile(QStringLiteral("acl/open.bin"), before);
    // Both files get 0644, so the ACL is the only difference between them. open.bin is the control
    // that shows nobody could read the file without the ACL.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0644), 0);
    // ENOTSUP means the file system keeps no ACL, so the test is skipped. Any other nonzero value
    // is a real failure and is printed with strerror.
    if (const int failure = setAttribute(file, "system.posix_acl_access", aclDenyingNobody()); failure == ENOTSUP)
        GTEST_SKIP() << "the test folder's file system keeps no ACL or extended attribute";
    else
        ASSERT_EQ(failure, 0) << std::strerror(failure);
    ASSERT_EQ(setAttribute(file, "user.note", "kept"), 0);
    // Every attribute, the ACL included, is taken before the save and must compare equal
    // afterwards.
    const std::map<QByteArray, QByteArray> attributes = attributesOf(file);
    ASSERT_EQ(nobodyMayRead(open), std::optional(true));
    ASSERT_EQ(nobodyMayRead(file), std::optional(false));

    TarvikOn run(file);
    ASSERT_EQ(run.desktop.missing(), QString());
    ASSERT_FALSE(run.window.isEmpty()) << run.tarvik.output().toStdString();
    ASSERT_TRUE(run.treeHas(QStringLiteral("label | 300 bytes")));
    ASSERT_TRUE(run.typeIntoFirstByte());
    ASSERT_TRUE(run.saveOverTheFile());
    QByteArray edited = before;
    edited[0] = 'A';
    EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(file) == edited; },
                                       TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(run.tarvik.running());
    EXPECT_TRUE(attributesOf(file) == attributes);
    EXPECT_EQ(nobodyMayRead(file), std::optional(false));
    ::kill(pid_t(run.tarvik.processId()), SIGTERM);
    EXPECT_TRUE(run.tarvik.endsCleanly());
}

TEST(TarvikSaves, AnOrdinaryUserLeavesTheOwnerAndGroupItMayNotGive)
{
    const std::optional<OrdinaryUser::Ids> nobody = OrdinaryUser::switchTo();
    if (!nobody)
        GTEST_SKIP() << "only root gives a file to another user";
    // root's file in nobody's group, which nobody may write, in nobody's
    // folder: a new file there would be nobody's.
    const QByteArray before(300, 'G');
    const QString file = TestSupport::writeFile(QStringLiteral("shared/group.bin"), before);
    ScriptedRun run(QStringLiteral("group"), file, "save | " + file.toUtf8() + "\n");
    ASSERT_EQ(run.desktop.missing(), QString());
    ASSERT_FALSE(run.window.isEmpty()) << run.tarvik->output().toStdString();
    ASSERT_TRUE(run.ordinary());
    // (Given to root once the run has handed the test's home to nobody.)
    const QByteArray native = QFile::encodeName(file);
    ASSERT_EQ(::chown(native.constData(), 0, nobody->group), 0);
    // Mode 0664 gives the group write access, so nobody, a member of that group, may write to
    // root's file.
    ASSERT_EQ(::chmod(native.constData(), 0664), 0);
    // The hex digits 4 and 1 make byte 0x41, which is the 'A' that edited expects at offset 0.
    ASSERT_TRUE(run.keys({QStringLiteral("alt+e"), QStringLiteral("e"), QStringLiteral("4"), QStringLiteral("1"),
                          QStringLiteral("ctrl+s")}));
    QByteArray edited = before;
    edited[0] = 'A';
    EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(file) == edited; },
                                       TestSupport::kProgramCeilingMs))
        << run.shown().toStdString() << run.tarvik->output().toStdString();
    ASSERT_TRUE(run.tarvik->running());
    const std::optional<struct stat> saved = statusOf(file);
    ASSERT_TRUE(saved);
    // Root as owner and nobody's group can only remain if no new file made by nobody took the
    // name.
    EXPECT_EQ(saved->st_uid, uid_t(0));
    EXPECT_EQ(saved->st_gid, nobody->group);
    EXPECT_EQ(saved->st_mode & 07777, mode_t(0664));
    // A single shown line means no box appeared besides the one the script expects.
    EXPECT_EQ(run.shown().trimmed().count(QLatin1Char('\n')), 0) << run.shown().toStdString();
    ::kill(pid_t(run.tarvik->processId()), SIGTERM);
    EXPECT_TRUE(run.tarvik->endsCleanly());
}
