// Hand-overs that meet the editor's end or a hand-over folder nobody can
// use, through the built launcher and the built editor on the test desktop.
// A name counts as handed over once the editor has opened it: an editor
// ended (SIGKILL, SIGTERM) while sixty names are handed over leaves every
// name it did not open to the editor the launcher starts next, or to the
// second start of the editor that handed them over, which is the editor
// then. An editor the launcher started that ends in its start leaves the
// names to the launcher's box. Where the hand-over folder cannot be used,
// each launcher starts one editor with its names, which opens them.
#include "EditorHandOver.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

using namespace EditorHandOver;

// The place of the large file among the names handed over.
constexpr int kLargeName = 5;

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

// The running editors of this test (its runtime folder), each with the
// arguments it was started with.
QList<QPair<qint64, QStringList>> editorsOfThisTest()
{
    const QByteArray ownRuntime = "XDG_RUNTIME_DIR=" + qgetenv("XDG_RUNTIME_DIR");
    const QString program = QFileInfo(TestSupport::binaryDir() + QStringLiteral("/Dalvex")).canonicalFilePath();
    QList<QPair<qint64, QStringList>> found;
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
        found << qMakePair(id, given);
    }
    return found;
}

// The running editors of this test started with exactly these arguments;
// `seen` gets the arguments of every editor of it.
QList<qint64> editorsWithArguments(const QStringList &arguments, QStringList *seen = nullptr)
{
    QList<qint64> found;
    for (const auto &[id, given] : editorsOfThisTest()) {
        if (seen)
            *seen << QStringLiteral("%1: %2").arg(id).arg(given.join(QLatin1Char(' ')));
        if (given == arguments)
            found << id;
    }
    return found;
}

// --- the editor ends while names are handed over ------------------------------

struct EndCase {
    const char *what;
    int signal;
};

void PrintTo(const EndCase &c, std::ostream *out)
{
    *out << c.what;
}

// Sixty names, the fifth of them a large file whose open takes a while.
QStringList sixtyNames(const QString &folderName)
{
    QStringList names;
    for (int i = 1; i <= 60; ++i) {
        QByteArray text = QByteArray("text ") + QByteArray::number(i) + "\n";
        if (i == kLargeName)
            text = QByteArray("a fairly long line of plain text in a large file\n").repeated(600000);
        names << TestSupport::writeFile(folderName + QStringLiteral("/file-%1.txt").arg(i, 2, 10, QLatin1Char('0')),
                                        text);
    }
    return names;
}

// The editor runs; another program (the launcher, or a second start of the
// editor) hands it sixty names, and the editor is ended by the case's signal
// as it begins to open the large one among them (about half a second into
// the hand-over), the sender going on meanwhile.
class EndedDuringHandOver : public OnTheDesktop<EndCase>
{
protected:
    // `sender` is the program, `boxes` the script its boxes are answered
    // from and the stem of the names' folder.
    void handOverAndEnd(const QString &sender, const QString &boxes)
    {
        const EndCase &c = GetParam();
        const QString folderName = boxes + QStringLiteral("-%1").arg(c.signal);
        names = sixtyNames(folderName);
        large = names.at(kLargeName - 1);
        editor.emplace(QStringLiteral("Dalvex"), QStringList{QStringLiteral("/nointro")},
                       scriptedBoxes(QStringLiteral("editor"), QByteArray()));
        ASSERT_TRUE(cameUp(desktop, *editor, Awaited::HandOvers));
        ASSERT_TRUE(editor->running());

        OpenedFiles files(TestSupport::path(folderName));
        ASSERT_TRUE(files.watching());
        // An editor the launcher starts shares the launcher's boxes.
        this->sender.emplace(sender, names, scriptedBoxes(boxes, QByteArray()));
        // The editor has begun to open the large file: it is ended at once.
        ASSERT_TRUE(
            TestSupport::waitUntil([&] { return files.opened().contains(large); }, TestSupport::kProgramCeilingMs))
            << editor->output().toStdString();
        ASSERT_TRUE(editor->running());
        openedBefore = files.opened();
        ASSERT_EQ(::kill(pid_t(editor->processId()), c.signal), 0);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return editor->process().state() == QProcess::NotRunning; },
                                           TestSupport::kProgramCeilingMs));
        // What the first editor opened: the next one shows a file only after
        // its main window, well after this.
        openedByFirst = files.opened();
    }

    // Whether the editor that `next` names (0 for none yet) shows, within the
    // ceiling, every name that must reach it after the first one: those the
    // first had not begun to open when it was ended, also any it opened only
    // on its way out, and the large one, whose open the end met. `shown`
    // gets what it shows.
    testing::AssertionResult nextShowsWhatTheFirstDidNotOpen(const std::function<qint64()> &next, QStringList &shown)
    {
        QStringList notOpened;
        for (const QString &name : std::as_const(names)) {
            if (!openedBefore.contains(name) || name == large)
                notOpened << name;
        }
        const bool all = TestSupport::waitUntil(
            [&] {
                const qint64 editorId = next();
                if (editorId == 0)
                    return false;
                shown = openDocuments(desktop, editorId);
                return std::all_of(notOpened.begin(), notOpened.end(),
                                   [&](const QString &name) { return shown.contains(name); });
            },
            3 * TestSupport::kProgramCeilingMs);
        if (all)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "opened by the first editor: " << openedBefore.size()
                                           << " before its end, " << openedByFirst.size()
                                           << " in all; shown by the next: "
                                           << shown.join(QLatin1Char(' ')).toStdString();
    }

    // The names from the first one not answered on, in their order; of
    // those the first editor opened, at most the one it was opening as it
    // ended.
    void expectOnlyNamesNotAnswered(QStringList shown) const
    {
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, names.mid(names.size() - shown.size()));
        const qsizetype again = std::count_if(shown.begin(), shown.end(),
                                              [&](const QString &name) { return openedByFirst.contains(name); });
        EXPECT_LE(again, 1) << shown.join(QLatin1Char(' ')).toStdString();
    }

    QStringList names;
    QString large;
    std::optional<DesktopProgram> editor;
    std::optional<DesktopProgram> sender;
    QSet<QString> openedBefore;
    QSet<QString> openedByFirst;
};

class DesktopEditorEndsDuringHandOver : public EndedDuringHandOver
{
};

// Every name the editor had not opened shows in the editor the launcher
// then starts (a name opened on the way out is not handed over, nor the
// large one, whose open the end met), and none that the first had answered:
// the launcher ends with 0 and no box shows.
TEST_P(DesktopEditorEndsDuringHandOver, EveryNameNotOpenedGoesToTheNextEditor)
{
    ASSERT_NO_FATAL_FAILURE(handOverAndEnd(QStringLiteral("opener"), QStringLiteral("opener")));
    EXPECT_TRUE(sender->endsCleanly(3 * TestSupport::kProgramCeilingMs));
    qint64 next = 0;
    QStringList shown;
    EXPECT_TRUE(nextShowsWhatTheFirstDidNotOpen(
        [&] {
            next = runningEditor();
            return next == editor->processId() ? 0 : next;
        },
        shown));
    expectOnlyNamesNotAnswered(shown);
    EXPECT_EQ(loggedBoxes(QStringLiteral("opener")), QStringList());
    EXPECT_EQ(loggedBoxes(QStringLiteral("editor")), QStringList());
    // The next editor is no child of this test.
    if (next != 0 && next != editor->processId())
        ::kill(pid_t(next), SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Ends, DesktopEditorEndsDuringHandOver,
                         testing::Values(EndCase{"killed", SIGKILL}, EndCase{"asked to end, as at a logout", SIGTERM}),
                         [](const testing::TestParamInfo<EndCase> &info) {
                             return info.param.signal == SIGKILL ? std::string("Killed") : std::string("Terminated");
                         });

// --- a second start of the editor while the first one ends ---------------------

class DesktopSecondStartWhileTheEditorEnds : public EndedDuringHandOver
{
};

// The sender is a second start of the editor. It does not drop what the
// first did not open: it waits for the first to go and is the editor then,
// showing every name the first did not open (and none it had answered, but
// the one it was opening as it ended), with no box.
TEST_P(DesktopSecondStartWhileTheEditorEnds, TheSecondStartOpensWhatTheFirstDidNot)
{
    ASSERT_NO_FATAL_FAILURE(handOverAndEnd(QStringLiteral("Dalvex"), QStringLiteral("second")));
    DesktopProgram &second = *sender;
    QStringList shown;
    EXPECT_TRUE(nextShowsWhatTheFirstDidNotOpen(
        [&] {
            return second.process().state() != QProcess::NotRunning && runningEditor() == second.processId()
                       ? second.processId()
                       : 0;
        },
        shown))
        << loggedBoxes(QStringLiteral("second")).join(QLatin1Char('\n')).toStdString() << "\n"
        << second.output().toStdString();
    EXPECT_TRUE(second.running());
    expectOnlyNamesNotAnswered(shown);
    EXPECT_EQ(loggedBoxes(QStringLiteral("second")), QStringList());
    EXPECT_EQ(loggedBoxes(QStringLiteral("editor")), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Ends, DesktopSecondStartWhileTheEditorEnds,
                         testing::Values(EndCase{"killed", SIGKILL}, EndCase{"asked to end, as at a logout", SIGTERM}),
                         [](const testing::TestParamInfo<EndCase> &info) {
                             return info.param.signal == SIGKILL ? std::string("Killed") : std::string("Terminated");
                         });

// --- the editor the launcher started ends in its start ----------------------------

enum class StartEnd { AsItIsThere, OnceItHoldsItsLock };

struct StartEndCase {
    const char *what;
    StartEnd when;
};

void PrintTo(const StartEndCase &c, std::ostream *out)
{
    *out << c.what;
}

class DesktopStartedEditorEndsInItsStart : public OnTheDesktop<StartEndCase>
{
};

// No editor runs; the launcher starts one for its three names, and that
// editor is killed in its start, before it took them. The launcher names
// every name in its box and ends with 1; it starts no other editor.
TEST_P(DesktopStartedEditorEndsInItsStart, TheLauncherNamesTheNamesAndEndsWithOne)
{
    const StartEndCase &c = GetParam();
    QStringList names;
    for (int i = 1; i <= 3; ++i)
        names << TestSupport::writeFile(QStringLiteral("killed-start/file %1.txt").arg(i), "text\n");
    ASSERT_EQ(runningEditor(), 0);
    DesktopProgram opener(QStringLiteral("opener"), names,
                          scriptedBoxes(QStringLiteral("opener"), "msgbox | OK | A Problem occurred\n"));
    qint64 started = 0;
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            const auto editors = editorsOfThisTest();
            if (editors.isEmpty())
                return false;
            if (c.when == StartEnd::OnceItHoldsItsLock && runningEditor() != editors.first().first)
                return false;
            started = editors.first().first;
            return true;
        },
        TestSupport::kProgramCeilingMs))
        << opener.output().toStdString();
    ASSERT_EQ(::kill(pid_t(started), SIGKILL), 0);

    const bool ended = TestSupport::waitUntil([&] { return opener.process().state() == QProcess::NotRunning; },
                                              3 * TestSupport::kProgramCeilingMs);
    ASSERT_TRUE(ended) << opener.output().toStdString();
    EXPECT_EQ(opener.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(opener.process().exitCode(), 1) << opener.output().toStdString();
    const QStringList boxes = loggedBoxes(QStringLiteral("opener"));
    ASSERT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boxes.first().contains(QStringLiteral("ended before it had opened the files")))
        << boxes.first().toStdString();
    for (const QString &name : std::as_const(names))
        EXPECT_TRUE(boxes.first().contains(QStringLiteral("Unable to open the file ") + name
                                           + QStringLiteral(". It was not handed over to the editor.")))
            << name.toStdString() << "\n"
            << boxes.first().toStdString();
    // No editor runs, none was started again.
    QStringList seen;
    editorsWithArguments({}, &seen);
    EXPECT_EQ(seen, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Starts, DesktopStartedEditorEndsInItsStart,
                         testing::Values(StartEndCase{"killed as it is there", StartEnd::AsItIsThere},
                                         StartEndCase{"killed once it holds its lock", StartEnd::OnceItHoldsItsLock}),
                         [](const testing::TestParamInfo<StartEndCase> &info) {
                             return info.param.when == StartEnd::AsItIsThere ? std::string("AsItIsThere")
                                                                             : std::string("OnceItHoldsItsLock");
                         });

// --- a hand-over folder nobody can use ------------------------------------------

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
