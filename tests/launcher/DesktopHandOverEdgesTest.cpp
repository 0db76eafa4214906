// Hand-overs at the edges of the editor's life, through the built editor and
// the built launcher on the test desktop: a file handed over while the
// editor asks whether it may close is kept, never dropped by the close; two
// starts at once settle on one editor without a box, every name reaching
// it; and a name too long to hand over is told by name while the others
// open.
#include "EditorHandOver.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include "platform/dde/EditorLink.h"
#include "platform/dde/EditorPresence.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace EditorHandOver;

const QString kAskSaveTitle = QStringLiteral("^Save Files$");

QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// Waits until the editor shows every one of the files.
bool showsAll(RealDesktop &desktop, qint64 editor, const QStringList &files, int timeoutMs)
{
    return TestSupport::waitUntil(
        [&] {
            const QStringList shown = openDocuments(desktop, editor);
            return std::all_of(files.begin(), files.end(), [&](const QString &file) { return shown.contains(file); });
        },
        timeoutMs);
}

// Waits until the editor shows exactly the files (in any order); `seen` gets
// what it showed last.
bool showsExactly(RealDesktop &desktop, qint64 editor, const QStringList &files, int timeoutMs, QStringList *seen)
{
    return TestSupport::waitUntil(
        [&] {
            *seen = sorted(openDocuments(desktop, editor));
            return *seen == sorted(files);
        },
        timeoutMs);
}

// --- a file handed over while the editor asks whether it may close --------

// A count of the process's output (/proc/<id>/io: "wchar", the bytes it
// wrote); -1 when it cannot be read.
qint64 ioCount(qint64 process, const char *which)
{
    const QList<QByteArray> lines = TestSupport::readFile(QStringLiteral("/proc/%1/io").arg(process)).split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith(QByteArray(which) + ':'))
            return line.mid(qsizetype(std::strlen(which)) + 1).trimmed().toLongLong();
    }
    return -1;
}

enum class Answer { No, Yes, Cancel };

struct ClosingCase {
    const char *what;
    Answer answer;
    const char *button;
};

void PrintTo(const ClosingCase &c, std::ostream *out)
{
    *out << c.what;
}

class DesktopHandOverWhileClosing : public OnTheDesktop<ClosingCase>
{
};

// The person closes the editor (Alt+F4) with a changed document; while the
// save question shows, the launcher hands a file over and waits for it to
// open. Whatever the answer, the editor goes on running with that file open,
// and the launcher then ends.
TEST_P(DesktopHandOverWhileClosing, TheFileHandedOverKeepsTheEditorWithTheFileOpen)
{
    const ClosingCase &c = GetParam();
    const QString changed = TestSupport::writeFile(QStringLiteral("closing/changed.txt"), "one\n");
    const QString handed = TestSupport::writeFile(QStringLiteral("closing/handed.txt"), "handed\n");
    DesktopProgram editor(QStringLiteral("Dalvex"), {changed},
                          scriptedBoxes(QStringLiteral("editor"), "form | Show | Save Files\n"));
    const QString window = desktop.waitForWindow(kMainTitle, TestSupport::kProgramCeilingMs);
    ASSERT_FALSE(window.isEmpty()) << editor.output().toStdString();
    ASSERT_TRUE(showsAll(desktop, editor.processId(), {changed}, TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(editor.running());

    // A change, then the window manager's close.
    ASSERT_TRUE(
        desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window, QStringLiteral("type"),
                         QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("x")}));
    ASSERT_TRUE(desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                                 QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")}));
    ASSERT_FALSE(desktop.waitForWindow(kAskSaveTitle, TestSupport::kProgramCeilingMs).isEmpty())
        << editor.output().toStdString();
    ASSERT_TRUE(editor.running());

    DesktopProgram opener(QStringLiteral("opener"), {handed}, scriptedBoxes(QStringLiteral("opener"), QByteArray()));
    // The name is sent; its answer waits for the file to open, and the
    // launcher waits for it.
    const qint64 frame = 4 + (QStringLiteral("op:") + handed).toUtf8().size();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ioCount(opener.processId(), "wchar") >= frame; },
                                       TestSupport::kProgramCeilingMs))
        << opener.output().toStdString();
    EXPECT_TRUE(opener.running());
    ASSERT_TRUE(editor.running());

    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return desktop.click(editor.processId(), QStringLiteral("push button"), QLatin1String(c.button)); },
        TestSupport::kProgramCeilingMs));
    // Once the file is open, the launcher is done.
    EXPECT_TRUE(opener.endsCleanly(3 * TestSupport::kProgramCeilingMs));
    EXPECT_EQ(loggedBoxes(QStringLiteral("opener")), QStringList());
    const QStringList expected = c.answer == Answer::Cancel ? QStringList{changed, handed} : QStringList{handed};
    QStringList shown;
    EXPECT_TRUE(showsExactly(desktop, editor.processId(), expected, TestSupport::kProgramCeilingMs, &shown))
        << shown.join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(editor.running());
    EXPECT_FALSE(desktop.hasWindow(kAskSaveTitle));
    switch (c.answer) {
    case Answer::No: EXPECT_EQ(TestSupport::readFile(changed), QByteArray("one\n")); break;
    case Answer::Yes:
        EXPECT_TRUE(TestSupport::readFile(changed).contains('x')) << TestSupport::readFile(changed).toStdString();
        break;
    case Answer::Cancel: break;
    }
    ASSERT_TRUE(editor.running());
    // One box: the save question, shown for real.
    EXPECT_EQ(loggedBoxes(QStringLiteral("editor")).size(), 1)
        << loggedBoxes(QStringLiteral("editor")).join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Answers, DesktopHandOverWhileClosing,
                         testing::Values(ClosingCase{"the changes not saved", Answer::No, "No"},
                                         ClosingCase{"the changes saved", Answer::Yes, "Yes"},
                                         ClosingCase{"the close cancelled", Answer::Cancel, "Cancel"}),
                         [](const testing::TestParamInfo<ClosingCase> &info) {
                             return std::string(info.param.button);
                         });

// Once the editor has begun to end, a file handed over is not taken (the
// editor would drop it): the launcher waits for the editor's end and starts a
// new one, which shows the file.
TEST(DesktopHandOverWhileEnding, AFileHandedOverOnceTheEditorEndsGoesToANewEditor)
{
    RealDesktop &desktop = RealDesktop::shared();
    ASSERT_EQ(desktop.missing(), QString());
    const QString handed = TestSupport::writeFile(QStringLiteral("ending/handed.txt"), "handed\n");
    DesktopProgram editor = idleEditor();
    QString window;
    ASSERT_TRUE(cameUp(desktop, editor, Awaited::HandOvers, &window));
    ASSERT_TRUE(editor.running());

    // Closed with nothing to ask; held up in its end, as a busy machine holds it.
    ASSERT_TRUE(desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                                 QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")}));
    ASSERT_TRUE(TestSupport::waitUntil([] { return EditorPresence::now() != EditorPresence::State::Ready; },
                                       TestSupport::kProgramCeilingMs));
    const bool stopped = ::kill(pid_t(editor.processId()), SIGSTOP) == 0;

    DesktopProgram launcher(QStringLiteral("opener"), {handed},
                            scriptedBoxes(QStringLiteral("launcher"), QByteArray()));
    // The launcher waits meanwhile (held up at most this long).
    TestSupport::waitUntil([&] { return launcher.process().state() == QProcess::NotRunning; }, 3000);
    if (stopped)
        ::kill(pid_t(editor.processId()), SIGCONT);
    EXPECT_TRUE(editor.endsCleanly(TestSupport::kProgramCeilingMs));

    EXPECT_TRUE(launcher.endsCleanly(3 * TestSupport::kProgramCeilingMs));
    qint64 running = 0;
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] {
            running = runningEditor();
            return running != 0 && showsAll(desktop, running, {handed}, 0);
        },
        3 * TestSupport::kProgramCeilingMs));
    EXPECT_EQ(loggedBoxes(QStringLiteral("editor")), QStringList());
    EXPECT_EQ(loggedBoxes(QStringLiteral("launcher")), QStringList());
    // The new editor is no child of this test.
    if (running)
        ::kill(pid_t(running), SIGKILL);
}

// --- two starts at once ------------------------------------------------------

struct RaceCase {
    const char *what;
    bool personNamesAFile;   // the person's start names a file of its own
    bool launcherWinsSlowly; // the launcher's editor takes the lock first and is held up in its start
    int holdMs;              // how long it is held up at most
};

void PrintTo(const RaceCase &c, std::ostream *out)
{
    *out << c.what;
}

class DesktopTwoStartsAtOnce : public OnTheDesktop<RaceCase>
{
};

// A person starts the editor while the launcher, finding none yet, starts its
// own with "/nointro". Whichever copy takes the lock, the other ends without
// a box, and every name (the launcher's three, the person's own) shows in the
// one editor that runs.
TEST_P(DesktopTwoStartsAtOnce, OneEditorRunsWithEveryNameAndNoBoxShows)
{
    const RaceCase &c = GetParam();
    const int rounds = c.launcherWinsSlowly ? 1 : 3;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const QString folder = QStringLiteral("race%1/").arg(round);
        QStringList launcherFiles;
        for (int i = 1; i <= 3; ++i)
            launcherFiles << TestSupport::writeFile(folder + QStringLiteral("file-%1.txt").arg(i), "text\n");
        QStringList personArguments;
        QStringList expected = launcherFiles;
        if (c.personNamesAFile) {
            personArguments << TestSupport::writeFile(folder + QStringLiteral("own.txt"), "own\n");
            expected << personArguments;
        }
        const QString personLog = QStringLiteral("person%1").arg(round);
        const QString launcherLog = QStringLiteral("launcher%1").arg(round);
        // The person's copy may win and show its welcome dialog: it is answered.
        const QProcessEnvironment personBoxes = scriptedBoxes(personLog, "form | Cancel | Welcome\n");

        std::unique_ptr<DesktopProgram> person;
        if (c.launcherWinsSlowly) {
            // The person's copy waits, stopped before it starts, until the
            // launcher's editor has taken the lock; that one is then held
            // up in its start while the person's copy comes.
            person = std::make_unique<DesktopProgram>(QStringLiteral("/bin/sh"),
                                                      QStringList{QStringLiteral("-c"),
                                                                  QStringLiteral("kill -STOP $$; exec \"$0\" \"$@\""),
                                                                  TestSupport::binaryDir() + QStringLiteral("/Dalvex")}
                                                          + personArguments,
                                                      personBoxes);
        } else {
            person = std::make_unique<DesktopProgram>(QStringLiteral("Dalvex"), personArguments, personBoxes);
        }
        // The editor the launcher starts shares the launcher's boxes.
        DesktopProgram launcher(QStringLiteral("opener"), launcherFiles, scriptedBoxes(launcherLog, QByteArray()));

        if (c.launcherWinsSlowly) {
            qint64 winner = 0;
            ASSERT_TRUE(TestSupport::waitUntil(
                [&] {
                    winner = runningEditor();
                    return winner != 0 && winner != person->processId();
                },
                TestSupport::kProgramCeilingMs));
            ASSERT_EQ(::kill(pid_t(winner), SIGSTOP), 0);
            ASSERT_EQ(::kill(pid_t(person->processId()), SIGCONT), 0);
            // Held up as a start on a busy machine is, up to the ceiling; a
            // person's copy that gives up meanwhile ends.
            TestSupport::waitUntil([&] { return person->process().state() == QProcess::NotRunning; }, c.holdMs);
            ASSERT_EQ(::kill(pid_t(winner), SIGCONT), 0);
        }

        EXPECT_TRUE(launcher.endsCleanly(3 * TestSupport::kProgramCeilingMs));
        qint64 running = 0;
        QStringList shown;
        EXPECT_TRUE(TestSupport::waitUntil(
            [&] {
                running = runningEditor();
                return running != 0 && showsExactly(desktop, running, expected, 0, &shown);
            },
            3 * TestSupport::kProgramCeilingMs))
            << shown.join(QLatin1Char(' ')).toStdString();
        ASSERT_NE(running, 0);
        if (running == person->processId())
            EXPECT_TRUE(person->running());
        else
            EXPECT_TRUE(person->endsCleanly(TestSupport::kProgramCeilingMs));
        EXPECT_EQ(runningEditor(), running);
        // No box: neither "Another instance", nor a failed hand-over.
        for (const QString &log : {personLog, launcherLog}) {
            for (const QString &box : loggedBoxes(log))
                EXPECT_TRUE(box.startsWith(QStringLiteral("form | caption=Welcome"))) << box.toStdString();
        }
        // Whichever copy runs ends before the next round; the launcher's is
        // no child of this test.
        ::kill(pid_t(running), SIGKILL);
        EXPECT_TRUE(TestSupport::waitUntil([] { return runningEditor() == 0; }, TestSupport::kProgramCeilingMs));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, DesktopTwoStartsAtOnce,
    testing::Values(RaceCase{"the person's plain start while the launcher's editor starts", false, true, 5000},
                    RaceCase{"the person's start with a name while the launcher's editor starts slowly", true, true,
                             9000},
                    RaceCase{"the person's plain start and the launcher at once", false, false, 0},
                    RaceCase{"the person's start with a name and the launcher at once", true, false, 0}),
    [](const testing::TestParamInfo<RaceCase> &info) {
        return std::string(info.param.personNamesAFile ? "WithAName" : "Plain")
               + (info.param.launcherWinsSlowly ? "LauncherFirst" : "AtOnce");
    });

// --- a name too long to hand over --------------------------------------------

struct LongNameCase {
    const char *what;
    const char *sender; // "opener", or "Dalvex" as a second start
};

void PrintTo(const LongNameCase &c, std::ostream *out)
{
    *out << c.what;
}

class DesktopTooLongName : public OnTheDesktop<LongNameCase>
{
};

// Three names, the second longer than a conversation carries: the first and
// the third open in the running editor, and one box of the sender names the
// second.
TEST_P(DesktopTooLongName, TheOthersOpenAndOneBoxNamesIt)
{
    const LongNameCase &c = GetParam();
    const QString first = TestSupport::writeFile(QStringLiteral("long/first.txt"), "first\n");
    const QString third = TestSupport::writeFile(QStringLiteral("long/third.txt"), "third\n");
    const QString tooLong = TestSupport::path(QStringLiteral("long/")) + QString(40000, QLatin1Char('n'));

    DesktopProgram editor = idleEditor();
    ASSERT_TRUE(cameUp(desktop, editor, Awaited::TheLock));
    ASSERT_TRUE(editor.running());

    DesktopProgram sender(QLatin1String(c.sender), {first, tooLong, third},
                          scriptedBoxes(QStringLiteral("sender"), "msgbox | OK | too long\n"));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return sender.process().state() == QProcess::NotRunning; },
                                       3 * TestSupport::kProgramCeilingMs));
    EXPECT_EQ(sender.process().exitStatus(), QProcess::NormalExit) << sender.output().toStdString();
    EXPECT_EQ(sender.process().exitCode(), 1) << sender.output().toStdString();
    ASSERT_TRUE(editor.running());

    QStringList shown;
    EXPECT_TRUE(showsExactly(desktop, editor.processId(), {first, third}, TestSupport::kProgramCeilingMs, &shown))
        << shown.join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(editor.running());
    const QStringList boxes = loggedBoxes(QStringLiteral("sender"));
    ASSERT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('\n')).left(2000).toStdString();
    EXPECT_TRUE(boxes.first().contains(EditorLink::nameTooLongLine(tooLong))) << boxes.first().left(2000).toStdString();
    EXPECT_EQ(loggedBoxes(QStringLiteral("editor")), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Senders, DesktopTooLongName,
                         testing::Values(LongNameCase{"the launcher", "opener"},
                                         LongNameCase{"a second start of the editor", "Dalvex"}),
                         [](const testing::TestParamInfo<LongNameCase> &info) {
                             return std::string(info.param.sender);
                         });

// --- another user's folder in the way -----------------------------------------

// Without a runtime folder, another user made the folder of ours below the
// temporary folder first (its name is known to all): the editor still takes
// the files handed over, and says nothing of it.
TEST(DesktopHandOverFolder, AnotherUsersFolderBelowTempStopsNoHandOver)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "making a folder of another user needs root";
    RealDesktop &desktop = RealDesktop::shared();
    ASSERT_EQ(desktop.missing(), QString());
    const QString temp = TestSupport::path(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    const QString squatted = temp + QStringLiteral("/orvane-dde-%1").arg(::getuid());
    ASSERT_EQ(::mkdir(QFile::encodeName(squatted).constData(), 0777), 0);
    ASSERT_EQ(::chown(QFile::encodeName(squatted).constData(), 65534, 65534), 0);
    const QStringList unset{QStringLiteral("XDG_RUNTIME_DIR")};

    QProcessEnvironment editorEnv = scriptedBoxes(QStringLiteral("editor"), QByteArray());
    editorEnv.insert(QStringLiteral("TMPDIR"), temp);
    DesktopProgram editor(QStringLiteral("Dalvex"), {QStringLiteral("/nointro")}, editorEnv, unset);
    ASSERT_FALSE(desktop.waitForWindow(kMainTitle, TestSupport::kProgramCeilingMs).isEmpty())
        << editor.output().toStdString();
    ASSERT_TRUE(editor.running());

    const QString file = TestSupport::writeFile(QStringLiteral("squatted/handed.txt"), "handed\n");
    QProcessEnvironment openerEnv = scriptedBoxes(QStringLiteral("opener"), QByteArray());
    openerEnv.insert(QStringLiteral("TMPDIR"), temp);
    DesktopProgram opener(QStringLiteral("opener"), {file}, openerEnv, unset);
    EXPECT_TRUE(opener.endsCleanly(3 * TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(editor.running());
    EXPECT_TRUE(showsAll(desktop, editor.processId(), {file}, TestSupport::kProgramCeilingMs))
        << openDocuments(desktop, editor.processId()).join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(editor.running());
    EXPECT_EQ(loggedBoxes(QStringLiteral("editor")), QStringList());
    EXPECT_EQ(loggedBoxes(QStringLiteral("opener")), QStringList());
    // The other user's folder is left alone.
    EXPECT_EQ(QFileInfo(squatted).ownerId(), 65534u);
}

} // namespace
