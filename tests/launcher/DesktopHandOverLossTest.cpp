// Hand-overs that meet the editor's end or a hand-over folder nobody can
// use, through the built launcher and the built editor on the test desktop.
// A name counts as handed over once the editor has opened it: an editor
// ended (SIGKILL, SIGTERM) while sixty names are handed over leaves every
// name it did not open to the editor the launcher starts next. Where the
// hand-over folder cannot be used, each launcher starts one editor with its
// names, which opens them.
#include "EditorHandOver.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

using namespace EditorHandOver;

// The files of a folder that any process opened, as the system tells them.
class OpenedFiles
{
public:
    explicit OpenedFiles(const QString &folder) : m_folder(folder)
    {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN);
    }
    ~OpenedFiles()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenedFiles(const OpenedFiles &) = delete;
    OpenedFiles &operator=(const OpenedFiles &) = delete;

    bool watching() const { return m_fd >= 0; }

    // Every file opened up to now (full names).
    const QSet<QString> &opened()
    {
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof(buffer));
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len > 0)
                    m_opened.insert(m_folder + QLatin1Char('/') + QFile::decodeName(event->name));
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return m_opened;
    }

private:
    QString m_folder;
    int m_fd = -1;
    QSet<QString> m_opened;
};

// --- the editor ends while names are handed over ------------------------------

struct EndCase {
    const char *what;
    int signal;
};

void PrintTo(const EndCase &c, std::ostream *out)
{
    *out << c.what;
}

class DesktopEditorEndsDuringHandOver : public OnTheDesktop<EndCase>
{
};

// The launcher hands sixty names to the running editor; a few are open when
// the editor is ended. Every name the editor did not open shows in the editor
// the launcher then starts, which shows none that the first had answered
// (at most the one it was opening as it ended); the launcher ends with 0 and
// no box shows.
TEST_P(DesktopEditorEndsDuringHandOver, EveryNameNotOpenedGoesToTheNextEditor)
{
    const EndCase &c = GetParam();
    const QString folderName = QStringLiteral("ends-%1").arg(c.signal);
    QStringList names;
    for (int i = 1; i <= 60; ++i)
        names << TestSupport::writeFile(folderName + QStringLiteral("/file-%1.txt").arg(i, 2, 10, QLatin1Char('0')),
                                        QByteArray("text ") + QByteArray::number(i) + "\n");
    DesktopProgram editor = idleEditor();
    ASSERT_TRUE(cameUp(desktop, editor, Awaited::HandOvers));
    ASSERT_TRUE(editor.running());

    OpenedFiles files(TestSupport::path(folderName));
    ASSERT_TRUE(files.watching());
    // The editor the launcher starts shares the launcher's boxes.
    DesktopProgram opener(QStringLiteral("opener"), names, scriptedBoxes(QStringLiteral("opener"), QByteArray()));
    // The hand-over is under way: the editor has begun to open the names.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !files.opened().isEmpty(); }, TestSupport::kProgramCeilingMs))
        << editor.output().toStdString();
    ASSERT_TRUE(editor.running());

    // The launcher is held while the editor ends, so that what the first
    // editor opened is told apart from what the next one opens.
    const bool openerHeld = ::kill(pid_t(opener.processId()), SIGSTOP) == 0;
    ASSERT_EQ(::kill(pid_t(editor.processId()), c.signal), 0);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return editor.process().state() == QProcess::NotRunning; },
                                       TestSupport::kProgramCeilingMs));
    const QSet<QString> openedByFirst = files.opened();
    if (openerHeld)
        ::kill(pid_t(opener.processId()), SIGCONT);

    EXPECT_TRUE(opener.endsCleanly(3 * TestSupport::kProgramCeilingMs));
    QStringList notOpened;
    for (const QString &name : std::as_const(names)) {
        if (!openedByFirst.contains(name))
            notOpened << name;
    }
    ASSERT_FALSE(notOpened.isEmpty()) << "the editor opened every name before it was ended";
    qint64 next = 0;
    QStringList shown;
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] {
            next = runningEditor();
            if (next == 0 || next == editor.processId())
                return false;
            shown = openDocuments(desktop, next);
            return std::all_of(notOpened.begin(), notOpened.end(),
                               [&](const QString &name) { return shown.contains(name); });
        },
        3 * TestSupport::kProgramCeilingMs))
        << "opened by the first editor: " << openedByFirst.size()
        << "; shown by the next: " << shown.join(QLatin1Char(' ')).toStdString();
    // The names from the first one not answered on, in their order; of those
    // the first editor opened, at most the one it was opening as it ended.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, names.mid(names.size() - shown.size()));
    const qsizetype again = std::count_if(shown.begin(), shown.end(),
                                          [&](const QString &name) { return openedByFirst.contains(name); });
    EXPECT_LE(again, 1) << shown.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(loggedBoxes(QStringLiteral("opener")), QStringList());
    EXPECT_EQ(loggedBoxes(QStringLiteral("editor")), QStringList());
    // The next editor is no child of this test.
    if (next != 0 && next != editor.processId())
        ::kill(pid_t(next), SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Ends, DesktopEditorEndsDuringHandOver,
                         testing::Values(EndCase{"killed", SIGKILL}, EndCase{"asked to end, as at a logout", SIGTERM}),
                         [](const testing::TestParamInfo<EndCase> &info) {
                             return info.param.signal == SIGKILL ? std::string("Killed") : std::string("Terminated");
                         });

// --- a hand-over folder nobody can use ------------------------------------------

// The running editors of this test (its runtime folder) started with
// exactly these arguments; `seen` gets the arguments of every editor of it.
QList<qint64> editorsWithArguments(const QStringList &arguments, QStringList *seen = nullptr)
{
    const QByteArray ownRuntime = "XDG_RUNTIME_DIR=" + qgetenv("XDG_RUNTIME_DIR");
    const QString program = QFileInfo(TestSupport::binaryDir() + QStringLiteral("/Dalvex")).canonicalFilePath();
    QList<qint64> found;
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &process : processes) {
        bool number = false;
        const qint64 id = process.toLongLong(&number);
        if (!number)
            continue;
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(id)).canonicalFilePath() != program)
            continue;
        QList<QByteArray> words = TestSupport::readFile(QStringLiteral("/proc/%1/cmdline").arg(id)).split('\0');
        if (!words.isEmpty() && words.last().isEmpty())
            words.removeLast();
        QStringList given;
        for (qsizetype i = 1; i < words.size(); ++i)
            given << QFile::decodeName(words.at(i));
        // Editors of other tests running at the same time are not this one's.
        if (!TestSupport::readFile(QStringLiteral("/proc/%1/environ").arg(id)).split('\0').contains(ownRuntime))
            continue;
        // A process that has ended but is not collected yet runs no more.
        const QByteArray stat = TestSupport::readFile(QStringLiteral("/proc/%1/stat").arg(id));
        if (stat.contains(") Z "))
            continue;
        if (seen)
            *seen << QStringLiteral("%1: %2").arg(id).arg(given.join(QLatin1Char(' ')));
        if (given == arguments)
            found << id;
    }
    return found;
}

enum class Spoil { File, Link };

struct FolderCase {
    const char *what;
    Spoil spoil;
};

void PrintTo(const FolderCase &c, std::ostream *out)
{
    *out << c.what;
}

class DesktopUnusableHandOverFolder : public OnTheDesktop<FolderCase>
{
};

// While the editor runs, its hand-over folder is replaced. Three launchers,
// one after the other: each starts one editor, with its name on the command
// line, which shows the file; each ends with 0 and shows no box; no editor
// is started that gets no name.
TEST_P(DesktopUnusableHandOverFolder, EachLauncherStartsOneEditorWithItsNames)
{
    const FolderCase &c = GetParam();
    DesktopProgram editor = idleEditor();
    ASSERT_TRUE(cameUp(desktop, editor, Awaited::HandOvers));
    ASSERT_TRUE(editor.running());

    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/orvane-dde");
    ASSERT_TRUE(QFile::rename(folder, folder + QStringLiteral(".old")));
    switch (c.spoil) {
    case Spoil::File: {
        QFile inTheWay(folder);
        ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
        break;
    }
    case Spoil::Link: ASSERT_TRUE(QFile::link(folder + QStringLiteral(".old"), folder)); break;
    }

    QList<qint64> started;
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const QString name = TestSupport::writeFile(QStringLiteral("unusable/file-%1.txt").arg(i), "text\n");
        const QString log = QStringLiteral("opener%1").arg(i);
        // The started editor, which shares the launcher's boxes, says that
        // nothing can be handed over to it.
        DesktopProgram opener(QStringLiteral("opener"), {name},
                              scriptedBoxes(log, "msgbox | OK | Files cannot be handed over\n"));
        EXPECT_TRUE(opener.endsCleanly(TestSupport::kProgramCeilingMs));
        QList<qint64> withName;
        QStringList seen;
        EXPECT_TRUE(TestSupport::waitUntil(
            [&] {
                seen.clear();
                withName = editorsWithArguments({name}, &seen);
                return withName.size() == 1 && openDocuments(desktop, withName.first()).contains(name);
            },
            TestSupport::kProgramCeilingMs))
            << seen.join(QLatin1String("; ")).toStdString() << "\n"
            << (withName.isEmpty() ? QString() : openDocuments(desktop, withName.first()).join(QLatin1Char(' ')))
                   .toStdString()
            << "\n"
            << TestSupport::readFile(TestSupport::path(log + QStringLiteral(".log"))).toStdString()
            << opener.output().toStdString();
        started << withName;
        for (const QString &box : loggedBoxes(log))
            EXPECT_TRUE(box.contains(QStringLiteral("Files cannot be handed over"))) << box.toStdString();
        ASSERT_TRUE(editor.running());
    }
    // Only the editor the person started runs without a name.
    EXPECT_EQ(editorsWithArguments({QStringLiteral("/nointro")}), QList<qint64>{editor.processId()});
    EXPECT_EQ(loggedBoxes(QStringLiteral("editor")), QStringList());
    // The started editors are no children of this test.
    for (qint64 id : std::as_const(started))
        ::kill(pid_t(id), SIGKILL);
    QFile::remove(folder);
}

INSTANTIATE_TEST_SUITE_P(Folders, DesktopUnusableHandOverFolder,
                         testing::Values(FolderCase{"the folder replaced by a file", Spoil::File},
                                         FolderCase{"the folder replaced by a link", Spoil::Link}),
                         [](const testing::TestParamInfo<FolderCase> &info) {
                             return info.param.spoil == Spoil::File ? std::string("AFile") : std::string("ALink");
                         });

} // namespace
