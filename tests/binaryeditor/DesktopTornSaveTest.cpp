// A save of the built binary editor that writes its file in place, killed
// (kill -9) while it writes, run as an ordinary user: the next open says that
// the save was cut short, whichever name of the file it opens, and makes no
// backup of the torn bytes.
#include "TarvikOnDesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Waits until the file is first written, then kills the program at once.
testing::AssertionResult killAtTheFirstWrite(const QString &file, DesktopProgram &program,
                                             const std::function<bool()> &startTheSave)
{
    const int watch = ::inotify_init1(IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, QFile::encodeName(file).constData(), IN_MODIFY) < 0)
        return testing::AssertionFailure() << "no watch";
    if (!startTheSave()) {
        ::close(watch);
        return testing::AssertionFailure() << "the save could not be started";
    }
    pollfd ready{watch, POLLIN, 0};
    const bool written = ::poll(&ready, 1, TestSupport::kProgramCeilingMs) > 0;
    if (written)
        ::kill(pid_t(program.processId()), SIGKILL);
    ::close(watch);
    if (!written)
        return testing::AssertionFailure() << "the file was never written; " << program.output().toStdString();
    if (!TestSupport::waitUntil([&] { return program.process().state() == QProcess::NotRunning; },
                                TestSupport::kProgramCeilingMs))
        return testing::AssertionFailure() << "not ended";
    return testing::AssertionSuccess();
}

// Whether the program has the file open (the copy of its backup reads it).
bool holdsOpen(qint64 processId, const QString &file)
{
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(processId));
    const QStringList entries = descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (QFileInfo(descriptors.filePath(entry)).symLinkTarget() == file)
            return true;
    }
    return false;
}

// A small ext4 file system made with 128-byte inodes, which keep no birth
// time (as ext2, ext3 and network file systems keep none), mounted on a
// folder of the test for as long as it lives. Mounting takes root.
struct SmallInodeFileSystem {
    QString image;
    QString folder;
    QString why;
    bool mounted = false;

    explicit SmallInodeFileSystem(const QString &name)
        : image(TestSupport::path(name + QStringLiteral(".img"))), folder(TestSupport::path(name))
    {
        if (::geteuid() != 0) {
            why = QStringLiteral("mounting a file system takes root");
            return;
        }
        QFile made(image);
        if (!made.open(QIODevice::WriteOnly) || !made.resize(qint64(320) * 1024 * 1024)) {
            why = QStringLiteral("no room for the image");
            return;
        }
        made.close();
        QDir().mkpath(folder);
        if (!run(QStringLiteral("mkfs.ext4"),
                 {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-I"), QStringLiteral("128"), image})
            || !run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image, folder}))
            return;
        mounted = true;
    }
    ~SmallInodeFileSystem()
    {
        if (mounted && !run(QStringLiteral("umount"), {folder}))
            run(QStringLiteral("umount"), {QStringLiteral("-l"), folder});
        QFile::remove(image);
    }
    bool run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (process.waitForFinished(TestSupport::kProgramCeilingMs) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0)
            return true;
        why = program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll()) + process.errorString();
        return false;
    }
};

// The marks of cut-short saves in the program folder.
QStringList savingMarks()
{
    return QDir(ProgramFolder::path()).entryList({QStringLiteral("Tarvik.saving-*")}, QDir::Files | QDir::Hidden);
}

// A folder that its owner cannot write for as long as it lives.
struct ReadOnlyFolder {
    QString folder;
    explicit ReadOnlyFolder(const QString &path) : folder(path)
    {
        ::chmod(QFile::encodeName(folder).constData(), 0555);
    }
    ~ReadOnlyFolder() { ::chmod(QFile::encodeName(folder).constData(), 0755); }
};

// Another program that cuts the file to nothing, again and again, from the
// moment the mark of a save in place stands beside it (the file is written
// from then on) until it is told to stop or the mark is gone.
class Truncator
{
public:
    explicit Truncator(const QString &file)
        : m_thread([this, name = QFile::encodeName(file), mark = QFile::encodeName(file + QStringLiteral(".saving"))] {
              struct stat status {};
              // Looked for every millisecond: the save writes for far longer.
              while (!m_stop && ::stat(mark.constData(), &status) != 0)
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              while (!m_stop && ::stat(mark.constData(), &status) == 0) {
                  if (::truncate(name.constData(), 0) == 0)
                      ++m_cuts;
              }
          })
    {
    }
    ~Truncator() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int cuts() const { return m_cuts; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_cuts{0};
    std::thread m_thread;
};

} // namespace

TEST(TarvikTornSave, TheNextOpenByAnyNameSaysThatTheSaveWasCutShort)
{
    if (!OrdinaryUser::available())
        GTEST_SKIP() << "no ordinary user to run the editor as";
    struct Case {
        const char *what;
        bool readOnlyFolder; // the folder takes no new file: saved in place
        bool secondName;     // a second hard link: saved in place, opened again by it
        QByteArray settings;
        QByteArray nextOpen; // the script of the next open
    } cases[] = {
        {"one name, in a folder its owner cannot write, backups off", true, false, "Make Backup Files=False\r\n",
         "msgbox | OK | No backup or auto-save copy of it is there.\n"},
        {"two names, opened again by the other", false, true, "",
         "msgbox | No | Do you want to load the backup instead?\n"
         "msgbox | No | Do you want to load the auto-save copy instead?\n"},
    };
    const QByteArray before(64 * 1000 * 1000, 'o');
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        writeTarvikSettings(c.settings);
        const QString folder = TestSupport::path(QStringLiteral("case%1").arg(n));
        const QString file = TestSupport::writeFile(QStringLiteral("case%1/h.bin").arg(n), before);
        QString openedAgain = file;
        if (c.secondName) {
            openedAgain = folder + QStringLiteral("/h2.bin");
            ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(openedAgain).constData()), 0);
        }
        std::unique_ptr<ReadOnlyFolder> locked;
        if (c.readOnlyFolder)
            locked = std::make_unique<ReadOnlyFolder>(folder);
        {
            ScriptedRun run(QStringLiteral("save%1").arg(n), file, "save | " + file.toUtf8() + "\n");
            ASSERT_EQ(run.desktop.missing(), QString());
            ASSERT_FALSE(run.window.isEmpty()) << run.tarvik->output().toStdString();
            ASSERT_TRUE(run.tarvik->running());
            ASSERT_TRUE(run.ordinary());
            // Edit > Edit Mode, "41" over the first byte, Ctrl+S; killed as
            // soon as the save writes the file.
            ASSERT_TRUE(killAtTheFirstWrite(file, *run.tarvik, [&] {
                return run.keys({QStringLiteral("alt+e"), QStringLiteral("e"), QStringLiteral("4"), QStringLiteral("1"),
                                 QStringLiteral("ctrl+s")});
            }));
            EXPECT_TRUE(run.shown().startsWith(QStringLiteral("save |"))) << run.shown().toStdString();
        }
        // Torn: its first byte is new.
        QFile torn(file);
        ASSERT_TRUE(torn.open(QIODevice::ReadOnly));
        ASSERT_EQ(torn.read(1), QByteArray("A"));
        torn.close();
        const bool backupBefore = QFileInfo::exists(openedAgain + QStringLiteral(".bak"));

        // The next open says so, by whichever name; then the Go To box, asked
        // for once the backup copy begun at the start has ended, shows that
        // no other box came.
        ScriptedRun next(QStringLiteral("open%1").arg(n), openedAgain, c.nextOpen + "input | <cancel> | Byte Number\n");
        ASSERT_FALSE(next.window.isEmpty()) << next.tarvik->output().toStdString();
        EXPECT_TRUE(TestSupport::waitUntil(
            [&] { return next.shown().count(QStringLiteral("msgbox |")) == c.nextOpen.count("msgbox |"); },
            TestSupport::kProgramCeilingMs))
            << next.shown().toStdString();
        EXPECT_TRUE(next.shown().contains(QStringLiteral("The last save of this file was interrupted")))
            << next.shown().toStdString();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !holdsOpen(next.tarvik->processId(), openedAgain); },
                                           TestSupport::kProgramCeilingMs));
        ASSERT_TRUE(next.keys({QStringLiteral("alt+s"), QStringLiteral("g")}));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return next.shown().contains(QStringLiteral("input |")); },
                                           TestSupport::kProgramCeilingMs))
            << next.shown().toStdString();
        EXPECT_FALSE(next.shown().contains(QStringLiteral("UNEXPECTED"))) << next.shown().toStdString();
        ASSERT_TRUE(next.tarvik->running());
        // No backup of the torn bytes was made.
        EXPECT_EQ(QFileInfo::exists(openedAgain + QStringLiteral(".bak")), backupBefore);
        ::kill(pid_t(next.tarvik->processId()), SIGTERM);
        EXPECT_TRUE(next.tarvik->endsCleanly());
        EXPECT_EQ(QFileInfo::exists(openedAgain + QStringLiteral(".bak")), backupBefore);
    }
}

// On a file system that keeps no birth time, a file made after every name of
// a file whose save was cut short is gone, which takes its inode number, is
// opened as any file: no word of a cut-short save, its backup made, and the
// mark of the gone file dropped. The new file is as large as the old one.
TEST(TarvikTornSave, ANewFileWithTheInodeOfATornOneIsOpenedAsAnyFileWhereNoBirthTimeIsKept)
{
    if (!OrdinaryUser::available())
        GTEST_SKIP() << "no ordinary user to run the editor as";
    const SmallInodeFileSystem small(QStringLiteral("ext4"));
    if (!small.mounted)
        GTEST_SKIP() << small.why.toStdString();
    writeTarvikSettings("");
    const QByteArray before(64 * 1000 * 1000, 'o');
    const QString file = TestSupport::writeFile(QStringLiteral("ext4/case/h.bin"), before);
    const QString folder = QFileInfo(file).absolutePath();
    ASSERT_EQ(
        ::link(QFile::encodeName(file).constData(), QFile::encodeName(folder + QStringLiteral("/h2.bin")).constData()),
        0);
    struct stat torn {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &torn), 0);
    {
        ScriptedRun run(QStringLiteral("save"), file, "save | " + file.toUtf8() + "\n");
        ASSERT_EQ(run.desktop.missing(), QString());
        ASSERT_FALSE(run.window.isEmpty()) << run.tarvik->output().toStdString();
        ASSERT_TRUE(run.tarvik->running());
        ASSERT_TRUE(run.ordinary());
        ASSERT_TRUE(killAtTheFirstWrite(file, *run.tarvik, [&] {
            return run.keys({QStringLiteral("alt+e"), QStringLiteral("e"), QStringLiteral("4"), QStringLiteral("1"),
                             QStringLiteral("ctrl+s")});
        }));
    }
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    ASSERT_EQ(written.read(1), QByteArray("A"));
    written.close();
    ASSERT_FALSE(savingMarks().isEmpty());

    // Every file of the folder deleted; a new h.bin takes the freed number.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        ASSERT_TRUE(QFile::remove(folder + QLatin1Char('/') + name)) << name.toStdString();
    TestSupport::writeFile(QStringLiteral("ext4/case/h.bin"), QByteArray(before.size(), 'n'));
    struct stat made {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &made), 0);
    ASSERT_EQ(made.st_ino, torn.st_ino);

    // Opened: no box but the Go To box, asked for once the backup copy has
    // ended.
    ScriptedRun next(QStringLiteral("open"), file, "input | <cancel> | Byte Number\n");
    ASSERT_FALSE(next.window.isEmpty()) << next.tarvik->output().toStdString();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return QFileInfo::exists(file + QStringLiteral(".bak")); },
                                       TestSupport::kProgramCeilingMs));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !holdsOpen(next.tarvik->processId(), file); },
                                       TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(next.tarvik->running());
    ASSERT_TRUE(next.keys({QStringLiteral("alt+s"), QStringLiteral("g")}));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return next.shown().contains(QStringLiteral("input |")); },
                                       TestSupport::kProgramCeilingMs))
        << next.shown().toStdString();
    EXPECT_FALSE(next.shown().contains(QStringLiteral("msgbox"))) << next.shown().toStdString();
    EXPECT_FALSE(next.shown().contains(QStringLiteral("UNEXPECTED"))) << next.shown().toStdString();
    ASSERT_TRUE(next.tarvik->running());
    EXPECT_EQ(TestSupport::readFile(file + QStringLiteral(".bak")).size(), before.size());
    EXPECT_EQ(savingMarks(), QStringList());
    ::kill(pid_t(next.tarvik->processId()), SIGTERM);
    EXPECT_TRUE(next.tarvik->endsCleanly());
}

// A file with two names, saved in place while another program cuts it to
// nothing: the save fails and says so, naming the backup, which holds the
// bytes before the save; the window stays changed.
TEST(TarvikTornSave, AFileCutByAnotherProgramWhileItIsSavedIsAFailedSaveThatNamesTheBackup)
{
    writeTarvikSettings("");
    const QByteArray before(64 * 1000 * 1000, 'o');
    const QString file = TestSupport::writeFile(QStringLiteral("cut/h.bin"), before);
    const QString backup = file + QStringLiteral(".bak");
    ASSERT_EQ(::link(QFile::encodeName(file).constData(),
                     QFile::encodeName(QFileInfo(file).absolutePath() + QStringLiteral("/h2.bin")).constData()),
              0);
    TarvikOn tarvik(file);
    ASSERT_EQ(tarvik.desktop.missing(), QString());
    ASSERT_FALSE(tarvik.window.isEmpty()) << tarvik.tarvik.output().toStdString();
    ASSERT_TRUE(tarvik.tarvik.running());
    // The backup made at the open is whole.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !holdsOpen(tarvik.tarvik.processId(), file); },
                                       TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(tarvik.typeIntoFirstByte());

    Truncator other(file);
    ASSERT_TRUE(tarvik.saveOverTheFile());
    const bool told = tarvik.treeHas(QStringLiteral("shortened or changed this file while it was being saved"));
    other.stop();
    ASSERT_TRUE(told) << "cut " << other.cuts() << " times; " << tarvik.tree().toStdString();
    EXPECT_GT(other.cuts(), 0);
    ASSERT_TRUE(tarvik.tarvik.running());
    // In the words of the other failed saves, naming the backup.
    EXPECT_TRUE(tarvik.treeHas(QStringLiteral("CmdSave")));
    EXPECT_TRUE(tarvik.treeHas(backup)) << tarvik.tree().toStdString();
    ASSERT_TRUE(tarvik.click(QStringLiteral("push button"), QStringLiteral("OK")));
    ASSERT_TRUE(tarvik.treeLacks(QStringLiteral("shortened or changed this file")));
    ASSERT_TRUE(tarvik.tarvik.running());
    EXPECT_EQ(TestSupport::readFile(backup), before);

    // The window stays changed: closing it asks about the changed bytes.
    ASSERT_TRUE(tarvik.keyToWindow(QStringLiteral("alt+F4")));
    ASSERT_TRUE(tarvik.treeHas(QStringLiteral("Byte(s) changed; save to file")));
    ASSERT_TRUE(tarvik.click(QStringLiteral("push button"), QStringLiteral("Cancel")));
    ASSERT_TRUE(tarvik.treeLacks(QStringLiteral("Byte(s) changed; save to file")));
    ASSERT_TRUE(tarvik.tarvik.running());
    ::kill(pid_t(tarvik.tarvik.processId()), SIGTERM);
    EXPECT_TRUE(tarvik.tarvik.endsCleanly());
    EXPECT_EQ(TestSupport::readFile(backup), before);
}
