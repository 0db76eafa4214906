// Ctrl+S in the built editor, run as root and as an ordinary user, keeps
// what belongs to the file besides its text: its owner, group and mode (the
// set-user-ID bit included), its ACL and extended attributes, its other names
// (hard links) and the links that lead to it; and it replaces nothing but a
// regular file. Where a new file would lose any of these, or where the file's
// folder takes no new file, the file is written over itself: room for the
// new text is taken first, so a disk without that room leaves the file whole
// and the person is told why.
#include "EditorRun.h"
#include "FileAttributes.h"
#include "FileStatus.h"
#include "FullDisk.h"
#include "OrdinaryUser.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using TestSupport::statusOf;

using FileAttributes::kNobody;
using FileAttributes::kNogroup;

bool isLink(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

// The marks and kept bytes of saves in place that the program folder holds.
QStringList savingMarks()
{
    return QDir(ProgramFolder::path()).entryList({QStringLiteral("Dalvex.saving-*")}, QDir::Files | QDir::Hidden);
}

bool fileHolds(const QString &path, const QByteArray &bytes)
{
    return TestSupport::waitUntil([&] { return TestSupport::readFile(path) == bytes; }, TestSupport::kProgramCeilingMs);
}

struct IdentityCase {
    const char *what;
    bool ordinary; // run as the ordinary user
    // Makes the file (in the folder given) as the case needs it; the name
    // the editor opens.
    std::function<QString(const QString &folder)> make;
    // What must hold once the typed text is saved in `file`.
    std::function<void(const QString &folder, const QString &file, const struct stat &before)> check;
};

const QByteArray kText("text\n");
const QByteArray kSaved("typed text\n");

QString makeFile(const QString &path, uid_t owner, gid_t group, mode_t mode)
{
    TestSupport::writeFile(path, kText);
    const QByteArray name = QFile::encodeName(path);
    if (::chown(name.constData(), owner, group) != 0 || ::chmod(name.constData(), mode) != 0)
        return QString();
    return path;
}

// Root's cases first: the ordinary user's take over the test's home.
const IdentityCase kIdentityCases[] = {
    {"root saves a file of the ordinary user", false,
     [](const QString &folder) { return makeFile(folder + QStringLiteral("/owned.txt"), kNobody, kNogroup, 0664); },
     [](const QString &, const QString &file, const struct stat &) {
         const struct stat now = *statusOf(file);
         EXPECT_EQ(now.st_uid, kNobody);
         EXPECT_EQ(now.st_gid, kNogroup);
         EXPECT_EQ(now.st_mode & 07777, 0664u);
     }},
    {"root saves a set-user-ID script", false,
     [](const QString &folder) { return makeFile(folder + QStringLiteral("/script.sh"), 0, 0, 04755); },
     [](const QString &, const QString &file, const struct stat &) {
         const struct stat now = *statusOf(file);
         EXPECT_EQ(now.st_mode & 07777, 04755u);
         EXPECT_EQ(now.st_uid, 0u);
     }},
    {"root saves a file with a second hard link", false,
     [](const QString &folder) {
         const QString file = makeFile(folder + QStringLiteral("/linked.txt"), 0, 0, 0644);
         ::link(QFile::encodeName(file).constData(),
                QFile::encodeName(folder + QStringLiteral("/other.txt")).constData());
         return file;
     },
     [](const QString &folder, const QString &file, const struct stat &before) {
         EXPECT_EQ(statusOf(file)->st_ino, before.st_ino);
         EXPECT_EQ(TestSupport::readFile(folder + QStringLiteral("/other.txt")), kSaved);
     }},
    {"root saves through a chain of symbolic links", false,
     [](const QString &folder) {
         makeFile(folder + QStringLiteral("/real.txt"), 0, 0, 0644);
         ::symlink("real.txt", QFile::encodeName(folder + QStringLiteral("/middle.txt")).constData());
         ::symlink("middle.txt", QFile::encodeName(folder + QStringLiteral("/first.txt")).constData());
         return folder + QStringLiteral("/first.txt");
     },
     [](const QString &folder, const QString &file, const struct stat &) {
         EXPECT_TRUE(isLink(file));
         EXPECT_TRUE(isLink(folder + QStringLiteral("/middle.txt")));
         EXPECT_FALSE(isLink(folder + QStringLiteral("/real.txt")));
         EXPECT_EQ(TestSupport::readFile(folder + QStringLiteral("/real.txt")), kSaved);
     }},
    {"the ordinary user saves a group-writable file of root", true,
     [](const QString &folder) { return makeFile(folder + QStringLiteral("/shared.txt"), 0, kNogroup, 0664); },
     [](const QString &, const QString &file, const struct stat &) {
         const struct stat now = *statusOf(file);
         EXPECT_EQ(now.st_uid, 0u);
         EXPECT_EQ(now.st_gid, kNogroup);
         EXPECT_EQ(now.st_mode & 07777, 0664u);
     }},
    {"the ordinary user saves a file with a second hard link", true,
     [](const QString &folder) {
         const QString file = makeFile(folder + QStringLiteral("/linked.txt"), kNobody, kNogroup, 0644);
         ::link(QFile::encodeName(file).constData(),
                QFile::encodeName(folder + QStringLiteral("/other.txt")).constData());
         return file;
     },
     [](const QString &folder, const QString &file, const struct stat &before) {
         EXPECT_EQ(statusOf(file)->st_ino, before.st_ino);
         EXPECT_EQ(TestSupport::readFile(folder + QStringLiteral("/other.txt")), kSaved);
     }},
    // The system clears these bits when an ordinary user writes the file;
    // the user may give them back.
    {"the ordinary user saves a set-user-ID script of their own", true,
     [](const QString &folder) { return makeFile(folder + QStringLiteral("/own.sh"), kNobody, kNogroup, 04755); },
     [](const QString &, const QString &file, const struct stat &) {
         EXPECT_EQ(statusOf(file)->st_mode & 07777, 04755u);
     }},
    {"the ordinary user saves a set-group-ID file of their own", true,
     [](const QString &folder) { return makeFile(folder + QStringLiteral("/shared.sh"), kNobody, kNogroup, 02775); },
     [](const QString &, const QString &file, const struct stat &) {
         EXPECT_EQ(statusOf(file)->st_mode & 07777, 02775u);
     }},
};

} // namespace

TEST(DesktopSaveKeepsTheFile, TheOwnerGroupModeLinksAndOtherNamesStay)
{
    if (::geteuid() != 0 || !OrdinaryUser::switchTo())
        GTEST_SKIP() << "owners and set-ID bits are given by root, to the user nobody";
    ASSERT_EQ(RealDesktop::shared().missing(), QString());
    int n = 0;
    for (const IdentityCase &c : kIdentityCases) {
        SCOPED_TRACE(c.what);
        ++n;
        const QString folder = TestSupport::path(QStringLiteral("case%1").arg(n));
        QDir().mkpath(folder);
        // The ordinary user's folder and program folder are their own.
        if (c.ordinary) {
            ASSERT_TRUE(OrdinaryUser::handOverHome());
        }
        const QString file = c.make(folder);
        ASSERT_FALSE(file.isEmpty());
        const struct stat before = *statusOf(file);

        EditorRun run(QStringLiteral("case%1").arg(n), file, c.ordinary, QByteArray());
        const QString window = run.desktop.waitForWindow(
            QFileInfo(file).fileName().replace(QLatin1Char('.'), QStringLiteral("\\.")),
            TestSupport::kProgramCeilingMs);
        ASSERT_FALSE(window.isEmpty()) << run.editor->output().toStdString();
        ASSERT_TRUE(run.type(window, QStringLiteral("typed ")));
        ASSERT_TRUE(run.editor->running());
        ASSERT_TRUE(run.keys(window, {QStringLiteral("ctrl+s")}));
        EXPECT_TRUE(fileHolds(file, kSaved)) << TestSupport::readFile(file).toStdString() << run.shown().toStdString();
        // The save has ended once nothing of a save in place is left.
        EXPECT_TRUE(TestSupport::waitUntil([] { return savingMarks().isEmpty(); }, TestSupport::kProgramCeilingMs))
            << savingMarks().join(QLatin1Char(' ')).toStdString();
        ASSERT_TRUE(run.editor->running());
        c.check(folder, file, before);
        EXPECT_FALSE(run.shown().contains(QStringLiteral("msgbox"))) << run.shown().toStdString();
    }
}

// The disk holds about 100 KB more than the file: a save that doubles the
// text cannot be written whole. The file is written in place, in a folder
// that takes no new file or because of its second name.
struct FullDiskCase {
    const char *what;
    bool ordinary;
    bool secondName;
};

// Root's cases first: the ordinary user's take over the test's home.
const FullDiskCase kFullDiskCases[] = {
    {"root, the file with a second hard link", false, true},
    {"the ordinary user, the file in root's folder", true, false},
};

TEST(DesktopSaveKeepsTheFile, ASaveThatDoesNotFitOnTheDiskLeavesTheFileWhole)
{
    if (::geteuid() != 0 || !OrdinaryUser::switchTo())
        GTEST_SKIP() << "a small file system is mounted by root";
    ASSERT_EQ(RealDesktop::shared().missing(), QString());
    QByteArray old;
    for (int line = 0; line < 15000; ++line)
        old += "line " + QByteArray::number(line).rightJustified(13, '0') + '\n';
    int n = 0;
    for (const FullDiskCase &c : kFullDiskCases) {
        SCOPED_TRACE(c.what);
        ++n;
        if (c.ordinary) {
            ASSERT_TRUE(OrdinaryUser::handOverHome());
        }
        const QString folder = TestSupport::path(QStringLiteral("disk%1").arg(n));
        FullDisk disk(folder);
        ASSERT_TRUE(disk.mounted());
        // root's folder, which the ordinary user may not write in.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        const QString file = makeFile(folder + QStringLiteral("/doc.txt"), c.ordinary ? kNobody : 0,
                                      c.ordinary ? kNogroup : 0, 0644);
        ASSERT_FALSE(file.isEmpty());
        TestSupport::writeFile(file, old);
        const QString other = folder + QStringLiteral("/other.txt");
        if (c.secondName) {
            ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()), 0);
        }
        disk.fill();
        {
            QFile filler(folder + QStringLiteral("/filler"));
            ASSERT_TRUE(filler.resize(std::max<qint64>(0, filler.size() - 100 * 1024)));
        }

        EditorRun run(QStringLiteral("disk%1").arg(n), file, c.ordinary, "msgbox | OK | Unable to save the file\n");
        const QString window = run.desktop.waitForWindow(QStringLiteral("doc\\.txt"), TestSupport::kProgramCeilingMs);
        ASSERT_FALSE(window.isEmpty()) << run.editor->output().toStdString();
        // The whole text copied in front of itself, then Ctrl+S. A paste
        // that came before the clipboard held the copy changed nothing, and
        // that save wrote the same text: copied again.
        bool told = false;
        for (int attempt = 0; attempt < 3 && !told; ++attempt) {
            ASSERT_TRUE(run.keys(window, {QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c"),
                                          QStringLiteral("ctrl+Home"), QStringLiteral("ctrl+v")}));
            ASSERT_TRUE(run.editor->running());
            ASSERT_TRUE(run.keys(window, {QStringLiteral("ctrl+s")}));
            told = TestSupport::waitUntil([&] { return run.shown().contains(QStringLiteral("The disk is full")); },
                                          TestSupport::kEventCeilingMs);
        }
        EXPECT_TRUE(told) << run.shown().toStdString();
        EXPECT_TRUE(run.shown().contains(QStringLiteral("text=Unable to save the file"))) << run.shown().toStdString();
        ASSERT_TRUE(run.editor->running());
        // The document is still changed (root's editor reaches the desktop's
        // accessibility bus; the ordinary user's does not).
        if (!c.ordinary) {
            EXPECT_TRUE(TestSupport::waitUntil(
                [&] {
                    const QStringList tree = run.desktop.accessibleTree(run.editor->processId());
                    return tree.filter(QStringLiteral("page tab | doc.txt *")).size() == 1;
                },
                TestSupport::kProgramCeilingMs));
        }
        // The file whole, by each of its names.
        for (const QString &name : c.secondName ? QStringList{file, other} : QStringList{file}) {
            const QByteArray now = TestSupport::readFile(name);
            EXPECT_TRUE(now == old) << name.toStdString() << " holds " << now.size() << " bytes, " << now.count('\n')
                                    << " lines";
        }
        EXPECT_EQ(savingMarks(), QStringList());
    }
}

namespace {

// Waits until a mark of a save in place stands in the program folder, then
// kills the program at once.
testing::AssertionResult killOnceMarked(DesktopProgram &program, const std::function<bool()> &startTheSave)
{
    const int watch = ::inotify_init1(IN_CLOEXEC);
    if (watch < 0
        || ::inotify_add_watch(watch, QFile::encodeName(ProgramFolder::path()).constData(), IN_MOVED_TO | IN_CREATE)
               < 0)
        return testing::AssertionFailure() << "no watch";
    if (!startTheSave()) {
        ::close(watch);
        return testing::AssertionFailure() << "the save could not be started";
    }
    bool marked = false;
    QElapsedTimer waited;
    waited.start();
    while (!marked && waited.elapsed() < TestSupport::kProgramCeilingMs) {
        pollfd ready{watch, POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0)
            continue;
        alignas(inotify_event) char events[4096];
        const ssize_t got = ::read(watch, events, sizeof events);
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(events + at);
            const QString name = event->len ? QString::fromLocal8Bit(event->name) : QString();
            if ((event->mask & IN_MOVED_TO) && name.startsWith(QStringLiteral("Dalvex.saving-"))
                && !name.endsWith(QStringLiteral(".old")))
                marked = true;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    if (marked)
        ::kill(pid_t(program.processId()), SIGKILL);
    ::close(watch);
    if (!marked)
        return testing::AssertionFailure() << "no mark was written; " << program.output().toStdString();
    if (!TestSupport::waitUntil([&] { return program.process().state() == QProcess::NotRunning; },
                                TestSupport::kProgramCeilingMs))
        return testing::AssertionFailure() << "not ended";
    return testing::AssertionSuccess();
}

} // namespace

// A save in place killed while it writes: the next start opens the file,
// says that its last save was cut short and loads the text before that save
// when the person says so; saved, the file is whole again and nothing of the
// cut save is left.
TEST(DesktopSaveKeepsTheFile, TheStartAfterASaveInPlaceWasCutShortOffersTheTextBeforeIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "run as root with the ordinary user's test of the same save";
    ASSERT_EQ(RealDesktop::shared().missing(), QString());
    QByteArray old;
    for (int line = 0; old.size() < 40 * 1000 * 1000; ++line)
        old += "old line " + QByteArray::number(line).rightJustified(30, '0') + '\n';
    const QString file = TestSupport::writeFile(QStringLiteral("torn/big.txt"), old);
    const QString other = TestSupport::path(QStringLiteral("torn/big2.txt"));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()), 0);
    QDir().mkpath(ProgramFolder::path());
    // A save that ends before the kill lands leaves nothing to find: the
    // text it wrote is then the text before the next try.
    for (int attempt = 1; attempt <= 3 && savingMarks().isEmpty(); ++attempt) {
        old = TestSupport::readFile(file);
        EditorRun run(QStringLiteral("torn%1").arg(attempt), file, false, QByteArray());
        const QString window = run.desktop.waitForWindow(QStringLiteral("big\\.txt"), TestSupport::kProgramCeilingMs);
        ASSERT_FALSE(window.isEmpty()) << run.editor->output().toStdString();
        ASSERT_TRUE(run.type(window, QStringLiteral("new ")));
        ASSERT_TRUE(run.editor->running());
        ASSERT_TRUE(killOnceMarked(*run.editor, [&] { return run.keys(window, {QStringLiteral("ctrl+s")}); }))
            << run.shown().toStdString();
    }
    ASSERT_FALSE(savingMarks().isEmpty());

    // An autosave copy the killed run may have left is not taken.
    EditorRun next(QStringLiteral("next"), QString(), false,
                   "msgbox | Yes | The last save of this file was interrupted\n"
                   "msgbox | No | retreive your latest changes\n");
    EXPECT_TRUE(next.showed(QStringLiteral("The last save of this file was interrupted")))
        << next.shown().toStdString();
    EXPECT_TRUE(next.shown().contains(file)) << next.shown().toStdString();
    const QString window = next.desktop.waitForWindow(QStringLiteral("big\\.txt"), TestSupport::kProgramCeilingMs);
    ASSERT_FALSE(window.isEmpty()) << next.editor->output().toStdString();
    ASSERT_TRUE(next.editor->running());
    // The text before the save, saved: the file, by both names, holds it.
    ASSERT_TRUE(next.keys(window, {QStringLiteral("ctrl+s")}));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return savingMarks().isEmpty(); }, TestSupport::kProgramCeilingMs))
        << savingMarks().join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(next.editor->running());
    EXPECT_TRUE(fileHolds(file, old));
    EXPECT_TRUE(fileHolds(other, old));
}

namespace {

// What another user may put where the file was, in a folder they can write.
struct ReplacedCase {
    const char *what;
    std::function<bool(const QString &folder, const QString &file)> replace;
    const char *told; // what the message says stands there
    mode_t kind;      // what the name leads to, and still does after the save
};

const ReplacedCase kReplacedCases[] = {
    {"a link to a device",
     [](const QString &folder, const QString &file) {
         const QByteArray node = QFile::encodeName(folder + QStringLiteral("/null"));
         return ::mknod(node.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0 && QFile::remove(file)
                && ::symlink("null", QFile::encodeName(file).constData()) == 0;
     },
     "is a device, not a regular file", S_IFCHR},
    {"a named pipe",
     [](const QString &, const QString &file) {
         return QFile::remove(file) && ::mkfifo(QFile::encodeName(file).constData(), 0666) == 0;
     },
     "is a named pipe, not a regular file", S_IFIFO},
    {"a link to a named pipe",
     [](const QString &folder, const QString &file) {
         return ::mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe")).constData(), 0666) == 0
                && QFile::remove(file) && ::symlink("pipe", QFile::encodeName(file).constData()) == 0;
     },
     "is a named pipe, not a regular file", S_IFIFO},
    {"a socket",
     [](const QString &, const QString &file) {
         const QByteArray name = QFile::encodeName(file);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         if (!QFile::remove(file) || size_t(name.size()) >= sizeof address.sun_path)
             return false;
         std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
         const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
         const bool bound = socket >= 0 && ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
         if (socket >= 0)
             ::close(socket);
         return bound;
     },
     "is a socket, not a regular file", S_IFSOCK},
    {"a folder", [](const QString &, const QString &file) { return QFile::remove(file) && QDir().mkdir(file); },
     "is a folder", S_IFDIR},
};

mode_t kindOf(const QString &path, bool followLinks)
{
    struct stat status {};
    const QByteArray name = QFile::encodeName(path);
    if ((followLinks ? ::stat(name.constData(), &status) : ::lstat(name.constData(), &status)) != 0)
        return 0;
    return status.st_mode & S_IFMT;
}

} // namespace

// Root's save of a file that another user replaced by a device, a named pipe,
// a socket or a folder (or a link to one) writes nothing and replaces nothing:
// the person is told what stands there now.
TEST(DesktopSaveKeepsTheFile, AFileReplacedByWhatIsNoRegularFileIsNotSavedOver)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "device nodes are made by root";
    ASSERT_EQ(RealDesktop::shared().missing(), QString());
    int n = 0;
    for (const ReplacedCase &c : kReplacedCases) {
        SCOPED_TRACE(c.what);
        ++n;
        const QString folder = TestSupport::path(QStringLiteral("replaced%1").arg(n));
        const QString file = makeFile(folder + QStringLiteral("/doc.txt"), 0, 0, 0644);
        ASSERT_FALSE(file.isEmpty());
        EditorRun run(QStringLiteral("replaced%1").arg(n), file, false, "msgbox | OK | Unable to save the file\n");
        const QString window = run.desktop.waitForWindow(QStringLiteral("doc\\.txt"), TestSupport::kProgramCeilingMs);
        ASSERT_FALSE(window.isEmpty()) << run.editor->output().toStdString();
        ASSERT_TRUE(run.type(window, QStringLiteral("typed ")));
        ASSERT_TRUE(c.replace(folder, file));
        const mode_t named = kindOf(file, false);
        ASSERT_TRUE(run.editor->running());
        ASSERT_TRUE(run.keys(window, {QStringLiteral("ctrl+s")}));
        EXPECT_TRUE(run.showed(QString::fromLatin1(c.told))) << run.shown().toStdString();
        EXPECT_TRUE(run.shown().contains(file)) << run.shown().toStdString();
        ASSERT_TRUE(run.editor->running());
        EXPECT_EQ(kindOf(file, false), named);
        EXPECT_EQ(kindOf(file, true), c.kind);
        if (c.kind == S_IFCHR) {
            EXPECT_EQ(statusOf(file)->st_rdev, makedev(1, 3));
        }
        // Nothing of the save is left beside it (an autosave copy may be).
        const QStringList left = QDir(folder)
                                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
                                     .filter(QRegularExpression(QStringLiteral("^(?!.*\\.auto$)")));
        EXPECT_EQ(left.size(), named == S_IFLNK ? 2 : 1) << left.join(QLatin1Char(' ')).toStdString();
    }
}

// A file replaced by a link to another file is saved through the link only
// when the person says so, after a question that names where it leads.
TEST(DesktopSaveKeepsTheFile, AFileReplacedByALinkIsSavedThroughItOnlyWhenThePersonSaysSo)
{
    ASSERT_EQ(RealDesktop::shared().missing(), QString());
    const QString file = makeFile(TestSupport::path(QStringLiteral("shared/doc.txt")), ::geteuid(), ::getegid(), 0644);
    ASSERT_FALSE(file.isEmpty());
    const QByteArray other("other text\n");
    const QString target = TestSupport::writeFile(QStringLiteral("elsewhere/target.txt"), other);
    EditorRun run(QStringLiteral("link"), file, false,
                  "msgbox | No | now leads through a symbolic link\n"
                  "msgbox | Yes | now leads through a symbolic link\n"
                  "msgbox | Yes | has been changed by another program\n");
    const QString window = run.desktop.waitForWindow(QStringLiteral("doc\\.txt"), TestSupport::kProgramCeilingMs);
    ASSERT_FALSE(window.isEmpty()) << run.editor->output().toStdString();
    ASSERT_TRUE(run.type(window, QStringLiteral("typed ")));
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(file).constData()), 0);
    ASSERT_TRUE(run.editor->running());

    ASSERT_TRUE(run.keys(window, {QStringLiteral("ctrl+s")}));
    EXPECT_TRUE(run.showed(QStringLiteral("text to ") + target + QStringLiteral("?"))) << run.shown().toStdString();
    ASSERT_TRUE(run.editor->running());
    EXPECT_EQ(TestSupport::readFile(target), other);
    EXPECT_TRUE(isLink(file));

    ASSERT_TRUE(run.keys(window, {QStringLiteral("ctrl+s")}));
    EXPECT_TRUE(fileHolds(target, kSaved)) << run.shown().toStdString();
    ASSERT_TRUE(run.editor->running());
    EXPECT_TRUE(isLink(file));
    EXPECT_EQ(run.shown().count(QStringLiteral("now leads through a symbolic link")), 2) << run.shown().toStdString();
}

namespace {

using namespace FileAttributes;

struct AttributeCase {
    const char *what;
    mode_t mode;
    // Gives the file, or its folder, what the case needs: 0 or the errno value.
    std::function<int(const QString &folder, const QString &file)> give;
};

const AttributeCase kAttributeCases[] = {
    {"an ACL that denies the ordinary user, and a user attribute", 0644,
     [](const QString &, const QString &file) {
         if (const int failure = setAttribute(file, "system.posix_acl_access", aclDenyingNobody()))
             return failure;
         return setAttribute(file, "user.note", "kept");
     }},
    {"no ACL, in a folder whose default ACL lets the ordinary user read", 0640,
     [](const QString &folder, const QString &) {
         const QByteArray acl = aclValue(
             {{kUserObj, 7, kNoId}, {kUser, 4, kNobody}, {kGroupObj, 5, kNoId}, {kMask, 5, kNoId}, {kOther, 5, kNoId}});
         return setAttribute(folder, "system.posix_acl_default", acl);
     }},
};

} // namespace

// Root's save keeps the file's ACL and extended attributes, and gives it none
// it did not have: who may read the file stays as it was.
TEST(DesktopSaveKeepsTheFile, TheAclAndExtendedAttributesStay)
{
    if (::geteuid() != 0 || !OrdinaryUser::switchTo())
        GTEST_SKIP() << "whether the user nobody may read the file is tried by root";
    ASSERT_EQ(RealDesktop::shared().missing(), QString());
    // The ordinary user may pass through to the files.
    ASSERT_EQ(::chmod(QFile::encodeName(TestSupport::home()).constData(), 0711), 0);
    int n = 0;
    for (const AttributeCase &c : kAttributeCases) {
        SCOPED_TRACE(c.what);
        ++n;
        const QString folder = TestSupport::path(QStringLiteral("acl%1").arg(n));
        const QString file = makeFile(folder + QStringLiteral("/doc.txt"), 0, 0, c.mode);
        ASSERT_FALSE(file.isEmpty());
        const QString open = makeFile(folder + QStringLiteral("/open.txt"), 0, 0, 0644);
        if (const int failure = c.give(folder, file); failure == ENOTSUP)
            GTEST_SKIP() << "the test folder's file system keeps no ACL or extended attribute";
        else
            ASSERT_EQ(failure, 0) << std::strerror(failure);
        const std::map<QByteArray, QByteArray> before = attributesOf(file);
        ASSERT_EQ(nobodyMayRead(open), std::optional(true));
        ASSERT_EQ(nobodyMayRead(file), std::optional(false));

        EditorRun run(QStringLiteral("acl%1").arg(n), file, false, QByteArray());
        const QString window = run.desktop.waitForWindow(QStringLiteral("doc\\.txt"), TestSupport::kProgramCeilingMs);
        ASSERT_FALSE(window.isEmpty()) << run.editor->output().toStdString();
        ASSERT_TRUE(run.type(window, QStringLiteral("typed ")));
        ASSERT_TRUE(run.editor->running());
        ASSERT_TRUE(run.keys(window, {QStringLiteral("ctrl+s")}));
        EXPECT_TRUE(fileHolds(file, kSaved)) << run.shown().toStdString();
        ASSERT_TRUE(run.editor->running());
        EXPECT_EQ(statusOf(file)->st_mode & 07777, c.mode);
        EXPECT_TRUE(attributesOf(file) == before);
        EXPECT_EQ(nobodyMayRead(file), std::optional(false));
    }
}
