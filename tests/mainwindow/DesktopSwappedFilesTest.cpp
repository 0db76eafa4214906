// Root's editor on the test desktop while another user (the ordinary user)
// changes what lies on a document's way: a named pipe, a device or a link to
// one put in the document's place, a folder on its way swapped for a link to a
// folder only root may write in. The autosave tick never waits on the pipe
// and never opens the device, the editor keeps answering and the typed text
// reaches its crash copy; the tick's copy and the design view's working copy
// go to the program folder rather than through the link.
#include "DesignPageOnDesktop.h"
#include "OrdinaryUser.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include "documents/AutosavePlaces.h"
#include "documents/DesignWorkingCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

const QByteArray kSaved = "saved text\n";
const QByteArray kFirst = "first saved text\n";
const QByteArray kBoth = "first second saved text\n";
const QByteArray kAll = "first second third saved text\n";

// Tells whether anything opened a file (a device, a named pipe) since the
// watch began.
class OpenWatch
{
public:
    explicit OpenWatch(const QString &path) : m_watch(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        m_watching = m_watch >= 0 && ::inotify_add_watch(m_watch, QFile::encodeName(path).constData(), IN_OPEN) >= 0;
    }
    ~OpenWatch()
    {
        if (m_watch >= 0)
            ::close(m_watch);
    }
    OpenWatch(const OpenWatch &) = delete;
    OpenWatch &operator=(const OpenWatch &) = delete;

    bool watching() const { return m_watching; }
    bool opened() const
    {
        pollfd ready{m_watch, POLLIN, 0};
        return ::poll(&ready, 1, 0) > 0;
    }

private:
    int m_watch = -1;
    bool m_watching = false;
};

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

class DesktopSwappedFiles : public DesignPageOnDesktop
{
protected:
    void SetUp() override
    {
        DesignPageOnDesktop::SetUp();
        if (::geteuid() != 0 || !OrdinaryUser::switchTo())
            GTEST_SKIP() << "root's editor and another user's files: run as root, with the user nobody";
        // The other user passes through the test's folders to the one that is theirs.
        ASSERT_EQ(::chmod(QFile::encodeName(TestSupport::home()).constData(), 0711), 0);
        ASSERT_TRUE(QDir().mkpath(TestSupport::path(QString())));
        ASSERT_EQ(::chmod(QFile::encodeName(TestSupport::path(QString())).constData(), 0755), 0);
    }

    // A folder that belongs to the other user.
    static QString othersFolder(const QString &relative)
    {
        const QString folder = TestSupport::path(relative);
        EXPECT_TRUE(QDir().mkpath(folder));
        const std::optional<OrdinaryUser::Ids> ids = OrdinaryUser::switchTo();
        EXPECT_EQ(::chown(QFile::encodeName(folder).constData(), ids->user, ids->group), 0);
        EXPECT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        return folder;
    }

    // A folder only root may write in (and read).
    static QString rootsFolder(const QString &relative)
    {
        const QString folder = TestSupport::path(relative);
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
        return folder;
    }

    bool typeInto(const QString &windowId, const QString &text)
    {
        return desktop
            .xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId, QStringLiteral("type"),
                      QStringLiteral("--delay"), QStringLiteral("40"), text})
            .has_value();
    }

    static bool holds(const QString &path, const QByteArray &bytes)
    {
        return TestSupport::waitUntil([&] { return TestSupport::readFile(path) == bytes; },
                                      TestSupport::kProgramCeilingMs);
    }

    // Ends the editor as a crash does.
    void crash(DesktopProgram &editor)
    {
        ::kill(pid_t(editor.processId()), SIGKILL);
        EXPECT_TRUE(editor.process().waitForFinished(TestSupport::kProgramCeilingMs));
        EXPECT_TRUE(
            TestSupport::waitUntil([&] { return !desktop.hasWindow(kMainTitle); }, TestSupport::kProgramCeilingMs));
    }
};

} // namespace

// What the other user puts in the document's place.
struct SwapCase {
    const char *name;
    // Made by root: the device or terminal the other user links to ("" for
    // none); a terminal's other end is kept open in `keep`.
    std::function<QString(int &keep)> prepare;
    // The other user's deed on the document `doc`, with the node made
    // before; the node to watch.
    std::function<QString(const QString &doc, const QString &node)> swap;
    bool copyBeside;
};

void PrintTo(const SwapCase &c, std::ostream *os)
{
    *os << c.name;
}

// Replaces the document by a link to `node`, as the other user.
QString linkInPlace(const QString &doc, const QString &node)
{
    const QByteArray name = QFile::encodeName(doc);
    const QByteArray target = QFile::encodeName(node);
    EXPECT_TRUE(OrdinaryUser::act(
        [&] { return ::unlink(name.constData()) == 0 && ::symlink(target.constData(), name.constData()) == 0; }));
    return node;
}

class DesktopTickAfterSwap : public DesktopSwappedFiles, public testing::WithParamInterface<SwapCase>
{};

// The document's file replaced by the other user, between two ticks of
// root's editor, by a named pipe or a link to one, or a link to a device or a
// terminal. The tick that comes after waits on nothing and opens nothing of
// theirs: the editor keeps answering, and the words typed before and after
// are in the crash copy (beside the document where its name still leads
// there, else in the program folder), which a kill leaves.
TEST_P(DesktopTickAfterSwap, TheTickNeverWaitsOnOrOpensWhatAnotherUserPutInTheDocumentsPlace)
{
    const SwapCase &c = GetParam();
    othersFolder(QStringLiteral("pub"));
    const QString doc = TestSupport::writeFile(QStringLiteral("pub/doc.txt"), kSaved);
    const QString beside = doc + QStringLiteral(".auto");
    const QString copy = c.copyBeside ? beside : Dalvex::AutosavePlaces::copyInProgramFolder(doc);
    int keep = -1;
    const QString node = c.prepare(keep);

    DesktopProgram editor(QStringLiteral("Dalvex"), {doc});
    const QString main = window(QStringLiteral("doc\\.txt"), editor);
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(typeInto(main, QStringLiteral("first ")));
    ASSERT_TRUE(holds(beside, kFirst)) << "no copy before the swap";
    ASSERT_TRUE(editor.running());

    const QString watched = c.swap(doc, node);
    OpenWatch watch(watched);
    ASSERT_TRUE(watch.watching());
    ASSERT_TRUE(typeInto(main, QStringLiteral("second ")));
    EXPECT_TRUE(holds(copy, kBoth)) << "the tick after the swap wrote no copy; beside: "
                                    << TestSupport::readFile(beside).toStdString();
    ASSERT_TRUE(editor.running());
    // The editor still answers after that tick: a word typed now reaches
    // the text, and the next tick's copy.
    ASSERT_TRUE(typeInto(main, QStringLiteral("third ")));
    EXPECT_TRUE(holds(copy, kAll)) << "the editor took no word after the tick; the copy holds: "
                                   << TestSupport::readFile(copy).toStdString();
    ASSERT_TRUE(editor.running());
    EXPECT_FALSE(watch.opened()) << "the editor opened " << watched.toStdString();

    crash(editor);
    EXPECT_EQ(TestSupport::readFile(copy), kAll);
    EXPECT_FALSE(watch.opened()) << "the editor opened " << watched.toStdString();
    if (keep >= 0)
        ::close(keep);
}

INSTANTIATE_TEST_SUITE_P(
    DesktopSwappedFiles, DesktopTickAfterSwap,
    testing::Values(SwapCase{"ANamedPipe", [](int &) { return QString(); },
                             [](const QString &doc, const QString &) {
                                 const QByteArray name = QFile::encodeName(doc);
                                 EXPECT_TRUE(OrdinaryUser::act([&] {
                                     return ::unlink(name.constData()) == 0 && ::mkfifo(name.constData(), 0644) == 0;
                                 }));
                                 return doc;
                             },
                             true},
                    SwapCase{"ALinkToANamedPipe", [](int &) { return QString(); },
                             [](const QString &doc, const QString &) {
                                 const QString pipe = QFileInfo(doc).absolutePath() + QStringLiteral("/pipe");
                                 const QByteArray pipeName = QFile::encodeName(pipe);
                                 EXPECT_TRUE(
                                     OrdinaryUser::act([&] { return ::mkfifo(pipeName.constData(), 0644) == 0; }));
                                 linkInPlace(doc, pipe);
                                 return pipe;
                             },
                             false},
                    SwapCase{"ALinkToADevice",
                             [](int &) {
                                 // A device of the test's own, so that only the editor opens it.
                                 const QString node = TestSupport::path(QStringLiteral("devices/zero"));
                                 EXPECT_TRUE(QDir().mkpath(QFileInfo(node).absolutePath()));
                                 EXPECT_EQ(::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 5)),
                                           0);
                                 return node;
                             },
                             linkInPlace, false},
                    SwapCase{"ALinkToATerminal",
                             [](int &keep) {
                                 keep = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
                                 EXPECT_GE(keep, 0);
                                 EXPECT_EQ(::grantpt(keep), 0);
                                 EXPECT_EQ(::unlockpt(keep), 0);
                                 const char *terminal = ::ptsname(keep);
                                 return terminal ? QString::fromLocal8Bit(terminal) : QString();
                             },
                             linkInPlace, false}),
    [](const testing::TestParamInfo<SwapCase> &info) { return std::string(info.param.name); });

// Root edits pub/sub/doc.txt, where pub is the other user's: they rename sub
// away and put a link to a folder only root may write in its place. The
// tick's copy does not go through that link (a save would ask first): it goes
// to the program folder, and the typed words are there after a kill.
TEST_F(DesktopSwappedFiles, TheTicksCopyDoesNotGoThroughAFolderLinkAnotherUserSwappedIn)
{
    const QString pub = othersFolder(QStringLiteral("pub"));
    const QString doc = TestSupport::writeFile(QStringLiteral("pub/sub/doc.txt"), kSaved);
    const QString guarded = rootsFolder(QStringLiteral("guarded"));
    const QString copy = Dalvex::AutosavePlaces::copyInProgramFolder(doc);

    DesktopProgram editor(QStringLiteral("Dalvex"), {doc});
    const QString main = window(QStringLiteral("doc\\.txt"), editor);
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(typeInto(main, QStringLiteral("first ")));
    ASSERT_TRUE(holds(doc + QStringLiteral(".auto"), kFirst)) << "no copy before the swap";
    ASSERT_TRUE(editor.running());

    const QByteArray sub = QFile::encodeName(pub + QStringLiteral("/sub"));
    const QByteArray away = QFile::encodeName(pub + QStringLiteral("/sub-away"));
    const QByteArray target = QFile::encodeName(guarded);
    ASSERT_TRUE(OrdinaryUser::act([&] {
        return ::rename(sub.constData(), away.constData()) == 0 && ::symlink(target.constData(), sub.constData()) == 0;
    }));
    ASSERT_TRUE(typeInto(main, QStringLiteral("second ")));
    EXPECT_TRUE(holds(copy, kBoth)) << "in the folder only root may write in: "
                                    << filesIn(guarded).join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(editor.running());
    EXPECT_EQ(filesIn(guarded), QStringList());

    crash(editor);
    EXPECT_EQ(TestSupport::readFile(copy), kBoth);
    EXPECT_EQ(filesIn(guarded), QStringList());
}

// The same swap before a click on "Design": the design view's working copy
// of the page goes to the program folder, not through the link.
TEST_F(DesktopSwappedFiles, TheWorkingCopyDoesNotGoThroughAFolderLinkAnotherUserSwappedIn)
{
    const QString pub = othersFolder(QStringLiteral("pub"));
    const QString page = TestSupport::writeFile(QStringLiteral("pub/sub/page.html"), kPage);
    const QString guarded = rootsFolder(QStringLiteral("guarded"));
    const QString workingCopy = Dalvex::DesignWorkingCopy::inProgramFolder(page);

    DesktopProgram editor(QStringLiteral("Dalvex"), {page});
    const QString main = window(QStringLiteral("page\\.html"), editor);
    ASSERT_FALSE(main.isEmpty());

    const QByteArray sub = QFile::encodeName(pub + QStringLiteral("/sub"));
    const QByteArray away = QFile::encodeName(pub + QStringLiteral("/sub-away"));
    const QByteArray target = QFile::encodeName(guarded);
    ASSERT_TRUE(OrdinaryUser::act([&] {
        return ::rename(sub.constData(), away.constData()) == 0 && ::symlink(target.constData(), sub.constData()) == 0;
    }));
    ASSERT_TRUE(click(editor, QStringLiteral("page tab"), QStringLiteral("Design")));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return QFileInfo(workingCopy).isFile() || !filesIn(guarded).isEmpty(); },
                                       TestSupport::kProgramCeilingMs))
        << editor.output().toStdString();
    ASSERT_TRUE(editor.running());
    EXPECT_TRUE(QFileInfo(workingCopy).isFile());
    EXPECT_EQ(filesIn(guarded), QStringList());
    EXPECT_TRUE(screenShows(kPagePink)) << "the design view never showed the page";
    ASSERT_TRUE(editor.running());

    crash(editor);
    EXPECT_EQ(filesIn(guarded), QStringList());
}
