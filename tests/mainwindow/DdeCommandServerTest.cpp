/*
 * Checks how DdeCommandServer turns command text into calls on a DdeCommandTarget, from direct
 * linkExecute calls and from separate dde_send processes that talk to it once listen() succeeds.
 * The text must begin exactly with "op:" to open, or with "st:" or "sn:" to show a status line.
 * RecordingTarget writes each call as one string, so an expected list checks both order and
 * arguments. The tests cover where quotes and blanks are kept or dropped, how names wait in
 * AppState while AppReady is false, and how relative names are resolved in the sender's folder.
 * They also cover how answers to senders are held, refused or dropped while an open shows a box.
 */
#include "FakeEditor.h"
#include "TestSupport.h"

#include "core/AppState.h"
#include "mainwindow/DdeCommandServer.h"
#include "mainwindow/DdeCommandTarget.h"
#include "platform/dde/DdeClient.h"
#include "platform/dde/EditorLink.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <functional>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Dalvex;

namespace {

// Encodes an open as "open|name" and a status as "status|text|break-or-dash|prompt-or-plain", so
// the tables below can state each expected effect as a string.
class RecordingTarget : public DdeCommandTarget
{
public:
    void openDocumentFile(const QString &fileName) override { calls << QStringLiteral("open|") + fileName; }
    void putStatus(const QString &text, bool ifBreak, bool ifPrompt) override
    {
        // Every expected string in this file carries "-", so no command tried here asks for a
        // break.
        calls << QStringLiteral("status|%1|%2|%3")
                     .arg(text, ifBreak ? QStringLiteral("break") : QStringLiteral("-"),
                          ifPrompt ? QStringLiteral("prompt") : QStringLiteral("plain"));
    }
    // Grows in call order; tests that run several commands clear it before each one.
    QStringList calls;
};

class DdeCommandServerTest : public testing::Test
{
protected:
    // With AppReady set, an open reaches the target at once; the second test clears it to see
    // names wait instead.
    void SetUp() override { state.AppReady = true; }
    RecordingTarget target;
    // The server sees changes made to this object after it is built: the waiting test flips
    // AppReady on a live server and the next open goes straight through.
    AppState state;
};

TEST_F(DdeCommandServerTest, EachCommandHasTheEffectItsPrefixNames)
{
    // One row per command: the calls it must cause and, when set, the text of the message box it
    // must show.
    struct Case {
        QString command;
        QStringList effect;
        // A name that stays relative (no such file in the sender's folder)
        // is told instead of opened.
        QString told = QString();
    };
    // Examples traced from the rows: "op: /home/u/a.txt" keeps its leading blank, so the name is
    // relative and is told, not opened. Trailing spaces after an op name are cut, but tabs are
    // not, and the message writes them as \t. Several quoted names reach one open joined by a
    // blank. "st:" cuts trailing spaces only and keeps leading blanks, tabs and quotes. "sn:"
    // keeps the text whole, even "\r\n". A prefix in other case, after a blank, or unknown does
    // nothing.
    const Case cases[] = {
        {QStringLiteral("op:\"/home/u/my file.txt\""), {QStringLiteral("open|/home/u/my file.txt")}},
        {QStringLiteral("op:\"/home/u/a.txt\" \"/home/u/b.txt\""),
         {QStringLiteral("open|/home/u/a.txt /home/u/b.txt")}},
        {QStringLiteral("op: /home/u/a.txt"), {}, QStringLiteral("Unable to open the file  /home/u/a.txt. ")},
        {QStringLiteral("op:/home/u/a.txt   "), {QStringLiteral("open|/home/u/a.txt")}},
        {QStringLiteral("op:\t/home/u/a.txt\t"), {}, QStringLiteral("Unable to open the file \\t/home/u/a.txt\\t. ")},
        {QStringLiteral("op:"), {QStringLiteral("open|")}},
        {QStringLiteral("op:\"\""), {QStringLiteral("open|")}},
        {QStringLiteral(" op:/home/u/a.txt"), {}},
        {QStringLiteral("OP:/home/u/a.txt"), {}},
        {QStringLiteral("Op:/home/u/a.txt"), {}},
        {QStringLiteral("open /home/u/a.txt"), {}},
        {QStringLiteral(""), {}},
        {QStringLiteral("st:"), {QStringLiteral("status||-|prompt")}},
        {QStringLiteral("st:   "), {QStringLiteral("status||-|prompt")}},
        {QStringLiteral("st:make: done"), {QStringLiteral("status|make: done|-|prompt")}},
        {QStringLiteral("st:  two leading blanks  "), {QStringLiteral("status|  two leading blanks|-|prompt")}},
        {QStringLiteral("st:\tcolumn\tkept\t"), {QStringLiteral("status|\tcolumn\tkept\t|-|prompt")}},
        {QStringLiteral("st:say \"hi\""), {QStringLiteral("status|say \"hi\"|-|prompt")}},
        {QStringLiteral("sn:plain line"), {QStringLiteral("status|plain line|-|plain")}},
        {QStringLiteral("sn:line\r\n"), {QStringLiteral("status|line\r\n|-|plain")}},
        {QStringLiteral("SN:plain line"), {}},
        {QStringLiteral(" sn:plain line"), {}},
        {QStringLiteral("xx:anything"), {}},
    };
    DdeCommandServer server(&target, state);
    for (const Case &c : cases) {
        target.calls.clear();
        // Only rows with a message queue an answer for a box; the check below then shows that each
        // queued answer was used.
        if (!c.told.isEmpty())
            TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), c.told);
        // A sender folder that does not exist keeps every relative name relative, so those rows
        // end in a message.
        server.linkExecute(c.command, QStringLiteral("/nonexistent"));
        EXPECT_EQ(target.calls, c.effect) << c.command.toStdString();
        EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0) << c.command.toStdString();
    }
    // AppReady stays true throughout, so no row may leave a name waiting.
    EXPECT_TRUE(state.PendingOpenFiles.isEmpty());
}

TEST_F(DdeCommandServerTest, FilesWaitWhileTheProgramStartsAndLinesDoNot)
{
    // While the program starts, each op name is kept in arrival order, quoted or not, and a
    // repeated name is kept again. A status line still goes to the target at once.
    state.AppReady = false;
    DdeCommandServer server(&target, state);
    server.linkExecute(QStringLiteral("op:\"/home/u/first.txt\""));
    server.linkExecute(QStringLiteral("st:building"));
    server.linkExecute(QStringLiteral("op:/home/u/second.txt"));
    server.linkExecute(QStringLiteral("op:/home/u/first.txt"));
    EXPECT_EQ(state.PendingOpenFiles,
              (QStringList{QStringLiteral("/home/u/first.txt"), QStringLiteral("/home/u/second.txt"),
                           QStringLiteral("/home/u/first.txt")}));
    EXPECT_EQ(target.calls, QStringList{QStringLiteral("status|building|-|prompt")});

    // Once ready, a new open goes straight to the target and the server leaves the three waiting
    // names as they were.
    state.AppReady = true;
    server.linkExecute(QStringLiteral("op:/home/u/third.txt"));
    EXPECT_EQ(target.calls.last(), QStringLiteral("open|/home/u/third.txt"));
    EXPECT_EQ(state.PendingOpenFiles.size(), 3);
}

TEST_F(DdeCommandServerTest, AStillRelativeNameIsTriedInTheSendersFolder)
{
    const QString existing = TestSupport::writeFile(QStringLiteral("docs/notes.txt"), "x");
    const QString folder = TestSupport::path(QStringLiteral("docs"));
    // "sub" must exist for "./sub/../notes.txt" to be walked; with it, the name reaches
    // docs/notes.txt.
    QDir().mkpath(folder + QStringLiteral("/sub"));
    // A relative name that exists in the folder comes back as the same path writeFile returned for
    // that file.
    EXPECT_EQ(DdeCommandServer::resolveRelativeName(QStringLiteral("notes.txt"), folder), existing);
    EXPECT_EQ(DdeCommandServer::resolveRelativeName(QStringLiteral("./sub/../notes.txt"), folder), existing);
    // No folder "missing" to step back out of: the system opens nothing by it.
    EXPECT_EQ(DdeCommandServer::resolveRelativeName(QStringLiteral("./missing/../notes.txt"), folder),
              QStringLiteral("./missing/../notes.txt"));
    EXPECT_EQ(DdeCommandServer::resolveRelativeName(QStringLiteral("missing.txt"), folder),
              QStringLiteral("missing.txt"));
    // The leading blank is part of the name and docs holds no " notes.txt", so the text comes back
    // unchanged, as absolute and empty names also do.
    EXPECT_EQ(DdeCommandServer::resolveRelativeName(QStringLiteral(" notes.txt"), folder),
              QStringLiteral(" notes.txt"));
    EXPECT_EQ(DdeCommandServer::resolveRelativeName(QStringLiteral("/abs/notes.txt"), folder),
              QStringLiteral("/abs/notes.txt"));
    EXPECT_EQ(DdeCommandServer::resolveRelativeName(QStringLiteral(""), folder), QStringLiteral(""));

    DdeCommandServer server(&target, state);
    // Through linkExecute the quotes are dropped first, and the bare name is then resolved in the
    // sender's folder.
    server.linkExecute(QStringLiteral("op:\"notes.txt\""), folder);
    EXPECT_EQ(target.calls, QStringList{QStringLiteral("open|") + existing});
}

// A name that names an existing file exactly as sent is opened as it is; a
// text that names none is read as a command line, as before.
TEST_F(DdeCommandServerTest, ANameThatNamesAnExistingFileAsSentIsOpenedExactly)
{
    const QString folder = TestSupport::path(QStringLiteral("docs"));
    // Real files whose names hold a quote, a leading blank, a trailing blank and surrounding
    // quotes, so each can be matched exactly as sent.
    for (const QString &name : {QStringLiteral("q\"uote.txt"), QStringLiteral(" lead.txt"),
                                QStringLiteral("trail.txt "), QStringLiteral("\"quoted.txt\"")})
        TestSupport::writeFile(QStringLiteral("docs/") + name, "x");
    struct Case {
        QString command;
        QString opened;
    };
    // A text naming an existing file is opened untouched, trailing blank included. "op:trail.txt "
    // and "op: lead.txt" resolve the same way in the folder. When the text names no file, the
    // quotes are dropped, but a blank inside them stays. So the quoted "trail.txt " opens
    // "trail.txt ", while "q\"uote.txt   " loses its trailing blanks and its quote and opens
    // "quote.txt".
    const Case cases[] = {
        {QStringLiteral("op:") + folder + QStringLiteral("/q\"uote.txt"), folder + QStringLiteral("/q\"uote.txt")},
        {QStringLiteral("op:") + folder + QStringLiteral("/ lead.txt"), folder + QStringLiteral("/ lead.txt")},
        {QStringLiteral("op:") + folder + QStringLiteral("/trail.txt "), folder + QStringLiteral("/trail.txt ")},
        {QStringLiteral("op:") + folder + QStringLiteral("/\"quoted.txt\""),
         folder + QStringLiteral("/\"quoted.txt\"")},
        {QStringLiteral("op:trail.txt "), folder + QStringLiteral("/trail.txt ")},
        {QStringLiteral("op: lead.txt"), folder + QStringLiteral("/ lead.txt")},
        // No file by the name as sent: the quotes go and the end is trimmed.
        {QStringLiteral("op:\"") + folder + QStringLiteral("/trail.txt \""), folder + QStringLiteral("/trail.txt ")},
        {QStringLiteral("op:") + folder + QStringLiteral("/q\"uote.txt   "), folder + QStringLiteral("/quote.txt")},
        {QStringLiteral("op:\"/home/u/my file.txt\" "), QStringLiteral("/home/u/my file.txt")},
    };
    DdeCommandServer server(&target, state);
    for (const Case &c : cases) {
        target.calls.clear();
        server.linkExecute(c.command, folder);
        // Each row must cause exactly one open.
        EXPECT_EQ(target.calls, QStringList{QStringLiteral("open|") + c.opened}) << c.command.toStdString();
    }
}

TEST_F(DdeCommandServerTest, ServesTheEditorsNameAndTopicOverTheConversation)
{
    const QString existing = TestSupport::writeFile(QStringLiteral("elsewhere/relative.txt"), "x");
    DdeCommandServer server(&target, state);
    // The process tests need the server listening under the editor's service name; a failure
    // prints the server's own reason.
    ASSERT_TRUE(server.listen()) << server.errorString().toStdString();

    // Sent from another program whose current folder holds the file.
    QProcess sender;
    // The sender runs in "elsewhere", so "op:relative.txt" must be resolved in the sender's
    // current folder, not in the editor's.
    sender.setWorkingDirectory(TestSupport::path(QStringLiteral("elsewhere")));
    sender.start(TestSupport::binaryDir() + QStringLiteral("/dde_send"),
                 {QStringLiteral("op:relative.txt"), QStringLiteral("sn:done"), QStringLiteral("op:/abs/x.txt")});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sender.state() == QProcess::NotRunning; }));
    EXPECT_EQ(sender.exitCode(), 0) << sender.readAllStandardOutput().toStdString();
    // The three commands take effect in the order sent: the resolved path, the status, then the
    // absolute name as sent.
    EXPECT_EQ(target.calls, (QStringList{QStringLiteral("open|") + existing, QStringLiteral("status|done|-|plain"),
                                         QStringLiteral("open|/abs/x.txt")}));

    // The other topic is not served.
    EXPECT_EQ(DdeClient::executeOnce(EditorLink::service(), EditorLink::fallbackTopic(), QStringLiteral("op:/a")),
              DdeClient::Error::NoServer);
    server.close();
    EXPECT_EQ(DdeClient::executeOnce(EditorLink::service(), EditorLink::windowTopic(), QStringLiteral("op:/a")),
              DdeClient::Error::NoServer);
}

// The sender's folder is followed as the system does: ".." after a link
// leads above the link's target.
TEST_F(DdeCommandServerTest, ADotDotAfterALinkInTheSendersFolderLeadsAboveItsTarget)
{
    const QString folder = TestSupport::path(QStringLiteral("cwd"));
    TestSupport::writeFile(QStringLiteral("cwd/x.txt"), "cwd\n");
    const QString reached = TestSupport::writeFile(QStringLiteral("target/x.txt"), "target\n");
    QDir().mkpath(TestSupport::path(QStringLiteral("target/sub")));
    // cwd/link points at target/sub, and cwd also holds an x.txt, so the two ways of reading
    // "link/../x.txt" lead to different files.
    ASSERT_EQ(::symlink("../target/sub", QFile::encodeName(folder + QStringLiteral("/link")).constData()), 0);
    // Following the link first, ".." from target/sub is target, giving target/x.txt. Dropping
    // "link/.." as text would wrongly give cwd/x.txt.
    EXPECT_EQ(DdeCommandServer::resolveRelativeName(QStringLiteral("link/../x.txt"), folder), reached);
    DdeCommandServer server(&target, state);
    server.linkExecute(QStringLiteral("op:link/../x.txt"), folder);
    EXPECT_EQ(target.calls, QStringList{QStringLiteral("open|") + reached});
}

// A name that stays relative is never looked for in the editor's own
// folder, which here holds a file of that name: it is told, not opened.
TEST_F(DdeCommandServerTest, ARelativeNameIsNeverOpenedFromTheEditorsOwnFolder)
{
    TestSupport::writeFile(QStringLiteral("decoy.txt"), "the editor's own\n");
    // Confirms the decoy lies in the editor's current folder, so opening it from there would show
    // in the calls.
    ASSERT_TRUE(QFileInfo::exists(QDir::currentPath() + QStringLiteral("/decoy.txt")));
    const QString folder = TestSupport::path(QStringLiteral("sender"));
    QDir().mkpath(folder);
    DdeCommandServer server(&target, state);
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Unable to open the file decoy.txt. ")
                                      + DdeCommandServer::SenderFolderUnknownReason());
    // With no sender folder at all, the message gives SenderFolderUnknownReason instead of trying
    // the editor's folder.
    server.linkExecute(QStringLiteral("op:decoy.txt"), QString());
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Unable to open the file decoy.txt. The file may not exists."));
    // With a sender folder that lacks the file, the reason is that the file may not exist.
    server.linkExecute(QStringLiteral("op:decoy.txt"), folder);
    EXPECT_EQ(target.calls, QStringList());
    EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);

    // Handed over by a program whose current folder was removed.
    ASSERT_TRUE(server.listen()) << server.errorString().toStdString();
    const QString gone = TestSupport::path(QStringLiteral("gone"));
    QDir().mkpath(gone);
    // The started sender inherits the test's current folder, which is removed before the start, so
    // the sender cannot name its folder.
    ASSERT_TRUE(QDir::setCurrent(gone));
    ASSERT_EQ(::rmdir(QFile::encodeName(gone).constData()), 0);
    QProcess sender;
    sender.start(TestSupport::binaryDir() + QStringLiteral("/dde_send"),
                 {QStringLiteral("op:decoy.txt"), QStringLiteral("sn:done")});
    // The test's own current folder is restored once the sender has inherited the removed one.
    ASSERT_TRUE(QDir::setCurrent(TestSupport::home()));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Unable to open the file decoy.txt. ")
                                      + DdeCommandServer::SenderFolderUnknownReason());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sender.state() == QProcess::NotRunning; }));
    EXPECT_EQ(sender.exitCode(), 0) << sender.readAllStandardOutput().toStdString();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return TestSupport::dialogs().pendingCount() == 0; }))
        << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
    // The status after the refused name must still arrive, so the sender's later commands are not
    // lost.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return target.calls.contains(QStringLiteral("status|done|-|plain")); }));
    EXPECT_EQ(target.calls, QStringList{QStringLiteral("status|done|-|plain")});
}

// A target whose first open shows a box that the person leaves open until
// `closeBox` holds (the event loop turns meanwhile, as under a real box).
class BoxShowingTarget : public RecordingTarget
{
public:
    // Stands in for a modal box: the first open records its call, then waits in
    // TestSupport::waitUntil for closeBox. It notes the call count when the box opens and when it
    // closes. Later opens only record. boxClosedInTime is false if kProgramCeilingMs runs out
    // first.
    void openDocumentFile(const QString &fileName) override
    {
        RecordingTarget::openDocumentFile(fileName);
        if (boxShown)
            return;
        boxShown = true;
        callsWhenTheBoxOpened = calls.size();
        boxClosedInTime = TestSupport::waitUntil(closeBox, TestSupport::kProgramCeilingMs);
        callsWhenTheBoxClosed = calls.size();
    }
    // Polled repeatedly while the box shows; a true result closes it.
    std::function<bool()> closeBox;
    bool boxShown = false;
    bool boxClosedInTime = false;
    qsizetype callsWhenTheBoxOpened = 0;
    qsizetype callsWhenTheBoxClosed = 0;
};

// A box that an open shows holds that name's answer until the file is open:
// the sender hears that the editor works on and waits, past its own
// time-out; the commands behind the box have their effect, in order, once it
// is closed, and every answer comes.
TEST_F(DdeCommandServerTest, ABoxThatAnOpenShowsHoldsItsAnswerWhileTheSenderWaits)
{
    BoxShowingTarget boxTarget;
    DdeCommandServer server(&boxTarget, state);
    ASSERT_TRUE(server.listen()) << server.errorString().toStdString();
    QProcess sender;
    QElapsedTimer shown;
    QByteArray outputWhileShown;
    // The box stays up for three of the sender's time-outs (how long the
    // person leaves it open; no verdict waits on it).
    boxTarget.closeBox = [&] {
        if (!shown.isValid())
            shown.start();
        outputWhileShown += sender.readAllStandardOutput();
        return shown.elapsed() > 900 || sender.state() == QProcess::NotRunning;
    };
    sender.start(TestSupport::binaryDir() + QStringLiteral("/dde_send"),
                 {QStringLiteral("--timeout"), QStringLiteral("300"), QStringLiteral("op:/home/u/a.txt"),
                  QStringLiteral("op:/home/u/b.txt"), QStringLiteral("sn:between"), QStringLiteral("op:/home/u/c.txt")});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sender.state() == QProcess::NotRunning; },
                                       TestSupport::kProgramCeilingMs));
    // readAllStandardOutput consumes what it returns, so the part read while the box showed is
    // joined back in front.
    const QByteArray output = outputWhileShown + sender.readAllStandardOutput();
    EXPECT_EQ(sender.exitCode(), 0) << output.toStdString();
    // Every command is answered "ok" in order, even though the box outlasted the sender's
    // time-out.
    EXPECT_EQ(output, QByteArray("ok op:/home/u/a.txt\nok op:/home/u/b.txt\nok sn:between\nok op:/home/u/c.txt\n"));
    // No answer while the box showed.
    EXPECT_EQ(outputWhileShown, QByteArray());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return server.pendingCount() == 0 && boxTarget.calls.size() == 4; }));
    EXPECT_TRUE(boxTarget.boxClosedInTime);
    // Nothing behind the box had its effect while it showed.
    EXPECT_EQ(boxTarget.callsWhenTheBoxOpened, 1);
    EXPECT_EQ(boxTarget.callsWhenTheBoxClosed, 1);
    EXPECT_EQ(boxTarget.calls, (QStringList{QStringLiteral("open|/home/u/a.txt"), QStringLiteral("open|/home/u/b.txt"),
                                            QStringLiteral("status|between|-|plain"),
                                            QStringLiteral("open|/home/u/c.txt")}));
}

// The editor ends while names are handed over: the names it has not opened
// are refused (their sender hands them on) and never opened here; a name
// whose sender hung up before its answer is not opened either.
TEST_F(DdeCommandServerTest, NamesNotOpenedAreRefusedWhenTheServerStops)
{
    BoxShowingTarget boxTarget;
    DdeCommandServer server(&boxTarget, state);
    ASSERT_TRUE(server.listen()) << server.errorString().toStdString();
    QProcess sender;
    QProcess other;
    bool otherStarted = false;
    // While the first open's box shows, another sender's name arrives; then
    // the editor ends.
    boxTarget.closeBox = [&] {
        if (!otherStarted) {
            otherStarted = true;
            other.start(TestSupport::binaryDir() + QStringLiteral("/dde_send"), {QStringLiteral("op:/home/u/c.txt")});
        }
        if (server.pendingCount() < 1)
            return false;
        server.close();
        return true;
    };
    sender.start(TestSupport::binaryDir() + QStringLiteral("/dde_send"),
                 {QStringLiteral("op:/home/u/a.txt"), QStringLiteral("op:/home/u/b.txt")});
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return sender.state() == QProcess::NotRunning && other.state() == QProcess::NotRunning; },
        TestSupport::kProgramCeilingMs));
    for (QProcess *process : {&sender, &other}) {
        const QByteArray output = process->readAllStandardOutput();
        // Both senders must fail with output that starts "failed " and mentions "refused". Only
        // a.txt, opened before the close, reaches the target.
        EXPECT_NE(process->exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.startsWith("failed ")) << output.toStdString();
        EXPECT_TRUE(output.contains("refused")) << output.toStdString();
    }
    EXPECT_EQ(server.pendingCount(), 0);
    EXPECT_TRUE(boxTarget.boxClosedInTime);
    // Nothing is left to open.
    EXPECT_EQ(boxTarget.calls, QStringList{QStringLiteral("open|/home/u/a.txt")});
}

TEST_F(DdeCommandServerTest, ANameWhoseSenderHungUpIsNotOpened)
{
    BoxShowingTarget boxTarget;
    DdeCommandServer server(&boxTarget, state);
    ASSERT_TRUE(server.listen()) << server.errorString().toStdString();
    QProcess first;
    QProcess second;
    bool secondStarted = false;
    // While the first name's box shows, a second sender's name arrives and
    // that sender is ended before its answer.
    boxTarget.closeBox = [&] {
        if (!secondStarted) {
            second.start(TestSupport::binaryDir() + QStringLiteral("/dde_send"),
                         {QStringLiteral("op:/home/u/b.txt")});
            secondStarted = true;
            return false;
        }
        if (second.state() != QProcess::NotRunning && server.pendingCount() == 1)
            second.kill();
        return second.state() == QProcess::NotRunning && server.pendingCount() == 0;
    };
    first.start(TestSupport::binaryDir() + QStringLiteral("/dde_send"), {QStringLiteral("op:/home/u/a.txt")});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return first.state() == QProcess::NotRunning; },
                                       TestSupport::kProgramCeilingMs));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardOutput().toStdString();
    EXPECT_TRUE(boxTarget.boxClosedInTime);
    EXPECT_EQ(server.pendingCount(), 0);
    // b.txt, whose sender was killed, is never opened; the first sender still exits with 0.
    EXPECT_EQ(boxTarget.calls, QStringList{QStringLiteral("open|/home/u/a.txt")});
}

TEST(EditorLinkNames, TheLauncherAndTheEditorUseOneServiceName)
{
    // The launcher reaches the editor through EditorLink::service(), which must equal AppTitle.
    EXPECT_EQ(EditorLink::service(), AppTitle);
}

} // namespace
