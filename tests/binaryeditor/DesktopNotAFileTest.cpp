// Files the built binary editor cannot treat as stored bytes, on the desktop:
// a file the system makes as it is read (/proc, /sys) opens and shows what
// it holds, and a save onto it is refused saying why; Save As onto a named
// pipe says what the pipe is, in the words the open uses. Nothing is
// written to either, and the program goes on.
#include "TarvikOnDesktop.h"

#include "support/NonRegularFiles.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readToEnd(const QString &path)
{
    QByteArray bytes;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    char block[4096];
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;)
        bytes.append(block, qsizetype(n));
    ::close(fd);
    return bytes;
}

qint64 sizeOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? qint64(status.st_size) : -1;
}

} // namespace

TEST(TarvikNotAFile, AFileTheSystemMakesAsItIsReadShowsWhatItHoldsAndIsNotSavedOnto)
{
    writeTarvikSettings("");
    struct Case {
        QString path;
        // Saved onto through the Save As dialog (a dialog showing /proc,
        // thousands of entries, is left out).
        bool saved;
        // What it holds is the same at every read (the program's own status
        // is not: only some size is looked for).
        bool steady;
    };
    const Case cases[] = {
        {QStringLiteral("/proc/version"), false, true},
        {QStringLiteral("/proc/self/status"), false, false},
        {QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"), true, true},
        {QStringLiteral("/sys/power/state"), true, true},
    };
    int tried = 0;
    for (const Case &c : cases) {
        const QString &path = c.path;
        SCOPED_TRACE(path.toStdString());
        const QByteArray held = readToEnd(path);
        if (held.isEmpty() || sizeOf(path) == held.size() || (c.steady && held.size() >= 1000))
            continue;
        ++tried;
        TarvikOn tarvik(path);
        ASSERT_EQ(tarvik.desktop.missing(), QString());
        ASSERT_FALSE(tarvik.window.isEmpty()) << tarvik.tarvik.output().toStdString();
        // Its size as read, and no box ("Empty file", a read error).
        if (c.steady) {
            EXPECT_TRUE(tarvik.treeHas(QStringLiteral("label | %1 bytes").arg(held.size())))
                << tarvik.tree().toStdString();
        } else {
            const QRegularExpression someBytes(QStringLiteral("label \\| [1-9][^|\\n]* bytes"));
            EXPECT_TRUE(TestSupport::waitUntil([&] { return tarvik.tree().contains(someBytes); },
                                               TestSupport::kProgramCeilingMs))
                << tarvik.tree().toStdString();
        }
        EXPECT_FALSE(tarvik.tree().contains(QStringLiteral("Empty file")));
        EXPECT_FALSE(tarvik.tree().contains(QStringLiteral("cmdFileOpen_Click")));
        ASSERT_TRUE(tarvik.tarvik.running());
        if (!c.saved) {
            ::kill(pid_t(tarvik.tarvik.processId()), SIGTERM);
            EXPECT_TRUE(tarvik.tarvik.endsCleanly());
            continue;
        }

        // Ctrl+S to the window, raised first, and the name proposed (its
        // own) taken: refused, saying why.
        ASSERT_TRUE(tarvik.keyToWindow(QStringLiteral("ctrl+s")));
        ASSERT_TRUE(tarvik.treeHas(QStringLiteral("dialog | Save As"))) << tarvik.tree().toStdString();
        ASSERT_TRUE(tarvik.key(QStringLiteral("Return")));
        ASSERT_TRUE(tarvik.treeHas(QStringLiteral("Do you want to replace it?"))) << tarvik.tree().toStdString();
        ASSERT_TRUE(tarvik.click(QStringLiteral("push button"), QStringLiteral("Yes")));
        EXPECT_TRUE(tarvik.treeHas(QStringLiteral("Nothing is saved to it"))) << tarvik.tree().toStdString();
        ASSERT_TRUE(tarvik.click(QStringLiteral("push button"), QStringLiteral("OK")));
        ASSERT_TRUE(tarvik.treeLacks(QStringLiteral("Nothing is saved to it")));
        ASSERT_TRUE(tarvik.tarvik.running());
        EXPECT_EQ(readToEnd(path), held);
        ::kill(pid_t(tarvik.tarvik.processId()), SIGTERM);
        EXPECT_TRUE(tarvik.tarvik.endsCleanly());
    }
    EXPECT_GT(tried, 0) << "no file of /proc or /sys whose size is not what it holds";
}

// A process's memory gives nothing read from its start: the box says in
// words why it is not shown, and the program goes on without a file.
TEST(TarvikNotAFile, AProcessMemoryFileSaysInWordsWhyItIsNotShown)
{
    writeTarvikSettings("");
    const QString path = QStringLiteral("/proc/self/mem");
    if (!QFile::exists(path))
        GTEST_SKIP() << "no /proc/self/mem here";
    TarvikOn tarvik(path, true);
    ASSERT_EQ(tarvik.desktop.missing(), QString());
    EXPECT_TRUE(tarvik.treeHas(QStringLiteral("read only in parts")))
        << tarvik.tree().toStdString() << tarvik.tarvik.output().toStdString();
    EXPECT_FALSE(tarvik.tree().contains(QStringLiteral("cmdFileOpen_Click"))) << tarvik.tree().toStdString();
    ASSERT_TRUE(tarvik.tarvik.running());
    ASSERT_TRUE(tarvik.click(QStringLiteral("push button"), QStringLiteral("OK")));
    EXPECT_FALSE(tarvik.desktop.waitForWindow(QStringLiteral("^Orvane Quorbel BinEditor$")).isEmpty());
    ASSERT_TRUE(tarvik.treeLacks(QStringLiteral("read only in parts")));
    ASSERT_TRUE(tarvik.tarvik.running());
    ::kill(pid_t(tarvik.tarvik.processId()), SIGTERM);
    EXPECT_TRUE(tarvik.tarvik.endsCleanly());
}

TEST(TarvikNotAFile, SaveAsOntoANamedPipeSaysWhatItIsAsTheOpenDoes)
{
    writeTarvikSettings("");
    const QString pipe = TestSupport::path(QStringLiteral("pipes/pipe.bin"));
    ASSERT_TRUE(NonRegularFiles::makeFifo(pipe));
    const QString file = TestSupport::writeFile(QStringLiteral("pipes/a.bin"), QByteArray(100, 'a'));
    TarvikOn tarvik(file);
    ASSERT_EQ(tarvik.desktop.missing(), QString());
    ASSERT_FALSE(tarvik.window.isEmpty()) << tarvik.tarvik.output().toStdString();
    ASSERT_TRUE(tarvik.typeIntoFirstByte());

    ASSERT_TRUE(tarvik.keyToWindow(QStringLiteral("ctrl+s")));
    ASSERT_TRUE(tarvik.treeHas(QStringLiteral("dialog | Save As")));
    ASSERT_TRUE(tarvik.key(QStringLiteral("ctrl+a")) && tarvik.type(pipe) && tarvik.key(QStringLiteral("Return")));
    ASSERT_TRUE(tarvik.treeHas(QStringLiteral("Do you want to replace it?"))) << tarvik.tree().toStdString();
    ASSERT_TRUE(tarvik.click(QStringLiteral("push button"), QStringLiteral("Yes")));
    // The open's words for the pipe.
    EXPECT_TRUE(tarvik.treeHas(QStringLiteral("This is a named pipe (FIFO), not a file; only files can be saved to.")))
        << tarvik.tree().toStdString();
    EXPECT_FALSE(tarvik.tree().contains(QStringLiteral("No such device or address")));
    ASSERT_TRUE(tarvik.click(QStringLiteral("push button"), QStringLiteral("OK")));
    ASSERT_TRUE(tarvik.treeLacks(QStringLiteral("only files can be saved to")));
    ASSERT_TRUE(tarvik.tarvik.running());
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(TestSupport::readFile(file), QByteArray(100, 'a'));

    // The window stays changed.
    ASSERT_TRUE(tarvik.keyToWindow(QStringLiteral("alt+F4")));
    ASSERT_TRUE(tarvik.treeHas(QStringLiteral("Byte(s) changed; save to file")));
    ASSERT_TRUE(tarvik.click(QStringLiteral("push button"), QStringLiteral("No")));
    EXPECT_TRUE(tarvik.tarvik.endsCleanly());
}

// As an ordinary user, driven by keys: edit mode and a save onto such a file
// are refused, each with its message, and the program goes on.
TEST(TarvikNotAFile, AnOrdinaryUserIsToldWhyAFileOfTheSystemIsNeitherEditedNorSavedOnto)
{
    if (!OrdinaryUser::available())
        GTEST_SKIP() << "no ordinary user to run the editor as";
    writeTarvikSettings("");
    const QString path = QStringLiteral("/proc/version");
    const QByteArray held = readToEnd(path);
    if (held.isEmpty())
        GTEST_SKIP() << "no /proc/version here";
    ScriptedRun run(QStringLiteral("system-file"), path,
                    "msgbox | OK | It is open for viewing only\n"
                    "save | /proc/version\n"
                    "msgbox | OK | Nothing is saved to it\n");
    ASSERT_EQ(run.desktop.missing(), QString());
    ASSERT_FALSE(run.window.isEmpty()) << run.tarvik->output().toStdString() << run.shown().toStdString();
    ASSERT_TRUE(run.tarvik->running());
    ASSERT_TRUE(run.ordinary());
    // Edit > Edit Mode, then Ctrl+S.
    ASSERT_TRUE(run.keys({QStringLiteral("alt+e"), QStringLiteral("e")}));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return run.shown().contains(QStringLiteral("viewing only")); },
                                       TestSupport::kProgramCeilingMs))
        << run.shown().toStdString();
    ASSERT_TRUE(run.tarvik->running());
    ASSERT_TRUE(run.keys({QStringLiteral("ctrl+s")}));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return run.shown().contains(QStringLiteral("Nothing is saved to it")); },
                                       TestSupport::kProgramCeilingMs))
        << run.shown().toStdString();
    EXPECT_FALSE(run.shown().contains(QStringLiteral("UNEXPECTED"))) << run.shown().toStdString();
    EXPECT_FALSE(run.shown().contains(QStringLiteral("Empty file"))) << run.shown().toStdString();
    ASSERT_TRUE(run.tarvik->running());
    EXPECT_EQ(readToEnd(path), held);
    ::kill(pid_t(run.tarvik->processId()), SIGTERM);
    EXPECT_TRUE(run.tarvik->endsCleanly());
}
