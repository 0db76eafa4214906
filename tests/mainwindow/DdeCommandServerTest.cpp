#include "FakeEditor.h"
#include "TestSupport.h"

#include "core/AppState.h"
#include "mainwindow/DdeCommandServer.h"
#include "mainwindow/DdeCommandTarget.h"
#include "platform/dde/DdeClient.h"
#include "platform/dde/EditorLink.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

class RecordingTarget : public DdeCommandTarget
{
public:
    void openDocumentFile(const QString &fileName) override { calls << "open|" + fileName; }
    void putStatus(const QString &text, bool ifBreak, bool ifPrompt) override
    {
        calls << QStringLiteral("status|%1|%2|%3").arg(text, ifBreak ? "break" : "-", ifPrompt ? "prompt" : "plain");
    }
    QStringList calls;
};

class DdeCommandServerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        AppReady = true;
        PendingOpenFiles.clear();
    }
    void TearDown() override
    {
        AppReady = false;
        PendingOpenFiles.clear();
    }
    RecordingTarget target;
};

TEST_F(DdeCommandServerTest, EachCommandHasTheEffectItsPrefixNames)
{
    struct Case {
        QString command;
        QStringList effect;
    };
    const Case cases[] = {
        {"op:\"/home/u/my file.txt\"", {"open|/home/u/my file.txt"}},
        {"op:\"/home/u/a.txt\" \"/home/u/b.txt\"", {"open|/home/u/a.txt /home/u/b.txt"}},
        {"op: /home/u/a.txt", {"open| /home/u/a.txt"}},
        {"op:/home/u/a.txt   ", {"open|/home/u/a.txt"}},
        {"op:\t/home/u/a.txt\t", {"open|\t/home/u/a.txt\t"}},
        {"op:", {"open|"}},
        {"op:\"\"", {"open|"}},
        {" op:/home/u/a.txt", {}},
        {"OP:/home/u/a.txt", {}},
        {"Op:/home/u/a.txt", {}},
        {"open /home/u/a.txt", {}},
        {"", {}},
        {"st:", {"status||-|prompt"}},
        {"st:   ", {"status||-|prompt"}},
        {"st:make: done", {"status|make: done|-|prompt"}},
        {"st:  two leading blanks  ", {"status|  two leading blanks|-|prompt"}},
        {"st:\tcolumn\tkept\t", {"status|\tcolumn\tkept\t|-|prompt"}},
        {"st:say \"hi\"", {"status|say \"hi\"|-|prompt"}},
        {"sn:plain line", {"status|plain line|-|plain"}},
        {"sn:line\r\n", {"status|line\r\n|-|plain"}},
        {"SN:plain line", {}},
        {" sn:plain line", {}},
        {"xx:anything", {}},
    };
    DdeCommandServer server(&target);
    for (const Case &c : cases) {
        target.calls.clear();
        server.linkExecute(c.command, "/nonexistent");
        EXPECT_EQ(target.calls, c.effect) << c.command.toStdString();
    }
    EXPECT_TRUE(PendingOpenFiles.isEmpty());
}

TEST_F(DdeCommandServerTest, FilesWaitWhileTheProgramStartsAndLinesDoNot)
{
    AppReady = false;
    DdeCommandServer server(&target);
    server.linkExecute("op:\"/home/u/first.txt\"");
    server.linkExecute("st:building");
    server.linkExecute("op:/home/u/second.txt");
    server.linkExecute("op:/home/u/first.txt");
    EXPECT_EQ(PendingOpenFiles, (QStringList{"/home/u/first.txt", "/home/u/second.txt", "/home/u/first.txt"}));
    EXPECT_EQ(target.calls, QStringList{"status|building|-|prompt"});

    AppReady = true;
    server.linkExecute("op:/home/u/third.txt");
    EXPECT_EQ(target.calls.last(), "open|/home/u/third.txt");
    EXPECT_EQ(PendingOpenFiles.size(), 3);
}

TEST_F(DdeCommandServerTest, AStillRelativeNameIsTriedInTheSendersFolder)
{
    const QString existing = TestSupport::writeFile("docs/notes.txt", "x");
    const QString folder = TestSupport::path("docs");
    EXPECT_EQ(DdeCommandServer::resolveRelativeName("notes.txt", folder), existing);
    EXPECT_EQ(DdeCommandServer::resolveRelativeName("./sub/../notes.txt", folder), existing);
    EXPECT_EQ(DdeCommandServer::resolveRelativeName("missing.txt", folder), "missing.txt");
    EXPECT_EQ(DdeCommandServer::resolveRelativeName(" notes.txt", folder), " notes.txt");
    EXPECT_EQ(DdeCommandServer::resolveRelativeName("/abs/notes.txt", folder), "/abs/notes.txt");
    EXPECT_EQ(DdeCommandServer::resolveRelativeName("", folder), "");

    DdeCommandServer server(&target);
    server.linkExecute("op:\"notes.txt\"", folder);
    EXPECT_EQ(target.calls, QStringList{"open|" + existing});
}

TEST_F(DdeCommandServerTest, ServesTheEditorsNameAndTopicOverTheConversation)
{
    const QString existing = TestSupport::writeFile("elsewhere/relative.txt", "x");
    DdeCommandServer server(&target);
    ASSERT_TRUE(server.listen()) << server.errorString().toStdString();

    // Sent from another program whose current folder holds the file.
    QProcess sender;
    sender.setWorkingDirectory(TestSupport::path("elsewhere"));
    sender.start(TestSupport::binaryDir() + "/dde_send", {"op:relative.txt", "sn:done", "op:/abs/x.txt"});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sender.state() == QProcess::NotRunning; }));
    EXPECT_EQ(sender.exitCode(), 0) << sender.readAllStandardOutput().toStdString();
    EXPECT_EQ(target.calls, (QStringList{"open|" + existing, "status|done|-|plain", "open|/abs/x.txt"}));

    // The other topic is not served.
    EXPECT_EQ(DdeClient::executeOnce(EditorLink::service(), EditorLink::fallbackTopic(), "op:/a"),
              DdeClient::Error::NoServer);
    server.close();
    EXPECT_EQ(DdeClient::executeOnce(EditorLink::service(), EditorLink::windowTopic(), "op:/a"),
              DdeClient::Error::NoServer);
}

TEST(EditorLinkNames, TheLauncherAndTheEditorUseOneServiceName)
{
    EXPECT_EQ(EditorLink::service(), AppTitle);
}

} // namespace
