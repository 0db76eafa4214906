// The built binary editor on a desktop as a person has one (an X display
// through the xcb platform, a window manager, the accessibility bus): a file
// opened, edit mode, a byte typed and saved, checked on disk, and after every
// step that the program is still running.
#include "support/RealDesktop.h"
#include "support/TestSupport.h"

#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

#include <QFile>

#include <csignal>

namespace {

TEST(TarvikOnADesktop, AByteTypedInEditModeIsSavedToTheFile)
{
    RealDesktop &desktop = RealDesktop::shared();
    ASSERT_EQ(desktop.missing(), QString());
    // The size of 3,000 bytes is what the label check further down expects to see, written with a
    // thousands separator.
    const QByteArray before(3000, 'S');
    const QString file = TestSupport::writeFile(QStringLiteral("record.bin"), before);
    DesktopProgram tarvik(QStringLiteral("Tarvik"), {file});
    // Polls the accessibility tree of this process, joined into one text, until it contains the
    // line or the ceiling passes; the match is a substring, so a part of one row is enough.
    const auto treeHas = [&](const QString &line) {
        return TestSupport::waitUntil(
            [&] { return desktop.accessibleTree(tarvik.processId()).join(QLatin1Char('\n')).contains(line); },
            TestSupport::kProgramCeilingMs);
    };
    // Retried until it succeeds, since the menu item may not be in the tree yet when first asked
    // for.
    const auto click = [&](const QString &role, const QString &name) {
        return TestSupport::waitUntil([&] { return desktop.click(tarvik.processId(), role, name); },
                                      TestSupport::kProgramCeilingMs);
    };
    // Goes to whichever window has the focus; only whether xdotool ran is returned, not whether
    // the program took the keys.
    const auto key = [&](const QString &keys) {
        return desktop.xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}).has_value();
    };

    // The anchored pattern matches only a window whose title is exactly this one.
    const QString window = desktop.waitForWindow(QStringLiteral("^Orvane Quorbel BinEditor$"));
    ASSERT_FALSE(window.isEmpty()) << tarvik.output().toStdString();
    ASSERT_TRUE(tarvik.running());
    ASSERT_TRUE(treeHas(QStringLiteral("label | 3,000 bytes")));
    ASSERT_TRUE(treeHas(QStringLiteral("label | View Mode")));

    // Edit > Edit Mode, then two hex digits into the first byte's cell.
    ASSERT_TRUE(click(QStringLiteral("menu item"), QStringLiteral("Edit")));
    ASSERT_TRUE(click(QStringLiteral("menu item"), QStringLiteral("Edit Mode")));
    ASSERT_TRUE(treeHas(QStringLiteral("label | Edit Mode")));
    ASSERT_TRUE(tarvik.running());
    // The characters "4" and "1" are typed 40 ms apart as two hex digits, so the first byte
    // becomes 0x41.
    ASSERT_TRUE(desktop.xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("41")}));
    ASSERT_TRUE(treeHas(QStringLiteral("text | Byte value in hex | 41")));
    ASSERT_TRUE(tarvik.running());

    // Ctrl+S asks for the name (the file's own), then whether to replace it.
    ASSERT_TRUE(key(QStringLiteral("ctrl+s")));
    ASSERT_TRUE(treeHas(QStringLiteral("dialog | Save As")));
    // Return takes the name the dialog proposes, which is the file's own, so the replace question
    // follows.
    ASSERT_TRUE(key(QStringLiteral("Return")));
    ASSERT_TRUE(treeHas(QStringLiteral("Do you want to replace it?")));
    ASSERT_TRUE(click(QStringLiteral("push button"), QStringLiteral("Yes")));
    QByteArray expected = before;
    // 0x41 is 'A'; the other 2,999 bytes stay 'S'.
    expected[0] = 'A';
    // The write may land after the dialog closes, so the file is polled; on failure its first 16
    // bytes are printed in hex.
    EXPECT_TRUE(
        TestSupport::waitUntil([&] { return TestSupport::readFile(file) == expected; }, TestSupport::kProgramCeilingMs))
        << TestSupport::readFile(file).left(16).toHex().toStdString();
    ASSERT_TRUE(tarvik.running());

    // Saved, so closing asks nothing.
    ASSERT_TRUE(desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                                 QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")}));
    EXPECT_TRUE(tarvik.endsCleanly());
    // Closing with no unsaved change must leave the saved bytes as they were.
    EXPECT_EQ(TestSupport::readFile(file), expected);
}

TEST(TarvikOnADesktop, ACrashIsNamedOnTheErrorOutputAndInTheLog)
{
    RealDesktop &desktop = RealDesktop::shared();
    ASSERT_EQ(desktop.missing(), QString());
    const QString file = TestSupport::writeFile(QStringLiteral("record.bin"), QByteArray(100, 'S'));
    // Each signal gets a fresh program on the same file.
    for (const int signal : {SIGSEGV, SIGABRT}) {
        DesktopProgram tarvik(QStringLiteral("Tarvik"), {file});
        ASSERT_FALSE(desktop.waitForWindow(QStringLiteral("^Orvane Quorbel BinEditor$")).isEmpty());
        ASSERT_TRUE(tarvik.running());
        ::kill(pid_t(tarvik.processId()), signal);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return tarvik.process().state() == QProcess::NotRunning; },
                                           TestSupport::kProgramCeilingMs));
        // A program ended by a signal must show as a crash, with the exit code equal to the signal
        // number.
        EXPECT_EQ(tarvik.process().exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(tarvik.process().exitCode(), signal);
        // Only the part of the line up to the comma after the signal name is checked.
        const QString line = QStringLiteral("Tarvik ended unexpectedly (%1, ")
                                 .arg(signal == SIGSEGV ? QStringLiteral("SIGSEGV") : QStringLiteral("SIGABRT"));
        EXPECT_TRUE(tarvik.output().contains(line)) << tarvik.output().toStdString();
        // The same line must also be in crash.log in the program folder.
        const QString log = QString::fromLocal8Bit(
            TestSupport::readFile(ProgramFolder::path() + QStringLiteral("/crash.log")));
        EXPECT_TRUE(log.contains(line)) << log.toStdString();
        // Nothing was edited, so the file must be untouched by the crash.
        EXPECT_EQ(TestSupport::readFile(file), QByteArray(100, 'S'));
    }
}

TEST(TarvikOnADesktop, EndReachesTheLastByteOfAFileJustUnder2GiB)
{
    RealDesktop &desktop = RealDesktop::shared();
    ASSERT_EQ(desktop.missing(), QString());
    // Sparse, all zeros but its last byte; no backup (it would write 2 GiB).
    const qint64 size = 2147483647;
    const QString file = TestSupport::path(QStringLiteral("large.bin"));
    {
        QFile out(file);
        // Resizing to size - 1 leaves zeros that take no disk space, and the 'Z' (0x5A) written at
        // offset size - 1 makes the file exactly size bytes long.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.resize(size - 1) && out.seek(size - 1) && out.putChar('Z'));
    }
    // The settings turn backups off before the program starts.
    TestSupport::writeFile(ProgramFolder::path() + QStringLiteral("/Tarvik.ini"),
                           QByteArray("[Misc Settings]\r\nMake Backup Files=False\r\n"));
    DesktopProgram tarvik(QStringLiteral("Tarvik"), {file});
    const auto treeHas = [&](const QString &line) {
        return TestSupport::waitUntil(
            [&] { return desktop.accessibleTree(tarvik.processId()).join(QLatin1Char('\n')).contains(line); },
            TestSupport::kProgramCeilingMs);
    };
    const auto click = [&](const QString &role, const QString &name) {
        return TestSupport::waitUntil([&] { return desktop.click(tarvik.processId(), role, name); },
                                      TestSupport::kProgramCeilingMs);
    };
    const QString window = desktop.waitForWindow(QStringLiteral("^Orvane Quorbel BinEditor$"));
    ASSERT_FALSE(window.isEmpty()) << tarvik.output().toStdString();
    ASSERT_TRUE(treeHas(QStringLiteral("label | 2,147,483,647 bytes")));
    // Unlike the first test's key, this one first activates the window and waits for that
    // (--sync), so the keys reach it even if the focus moved.
    const auto key = [&](const QString &keys) {
        return desktop
            .xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window, QStringLiteral("key"),
                      QStringLiteral("--clearmodifiers"), keys})
            .has_value();
    };

    // Ctrl+End and End in view mode, then in edit mode twice End: the cell
    // stands on the last byte and shows it.
    for (const QString &keys :
         {QStringLiteral("ctrl+End"), QStringLiteral("End"), QStringLiteral("Home"), QStringLiteral("End")}) {
        ASSERT_TRUE(key(keys));
        // On failure, the key that was sent last is named.
        ASSERT_TRUE(tarvik.running()) << keys.toStdString();
    }
    ASSERT_TRUE(click(QStringLiteral("menu item"), QStringLiteral("Edit")));
    ASSERT_TRUE(click(QStringLiteral("menu item"), QStringLiteral("Edit Mode")));
    ASSERT_TRUE(treeHas(QStringLiteral("label | Edit Mode")));
    ASSERT_TRUE(tarvik.running());
    // End is sent twice so the cell ends up on the last byte, which is what the hex check below
    // reads.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(
            desktop.xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("End")}));
        ASSERT_TRUE(tarvik.running());
    }
    // 5A is the 'Z' written at the file's last offset.
    EXPECT_TRUE(treeHas(QStringLiteral("text | Byte value in hex | 5A")));
    ASSERT_TRUE(tarvik.running());

    ASSERT_TRUE(key(QStringLiteral("alt+F4")));
    // The program must end on its own after alt+F4, with nothing changed to ask about.
    EXPECT_TRUE(tarvik.endsCleanly());
}

} // namespace
