// Zero bytes in a file on an FTP server, through the built editor on the test
// desktop and a real server: the file opens with them, a letter typed and
// Ctrl+S send the whole text back, and File > Save To FTP sends it whole and
// leaves the editor's document whole.
#include "EditorOnDesktop.h"
#include "FtpTestServer.h"
#include "ZeroByteFiles.h"

#include "ftp/FtpAccounts.h"

#include <QFile>

#include <optional>
#include <vector>

namespace {

using TestSupport::FtpTestServer;

class DesktopFtpZeroBytes : public EditorOnDesktop
{
protected:
    void TearDown() override { editor.reset(); }

    // Waits until the server's file holds the bytes.
    bool serverHolds(const QString &name, const QByteArray &bytes)
    {
        return TestSupport::waitUntil([&] { return server.readFile(name) == bytes; }, TestSupport::kProgramCeilingMs);
    }

    // Types the name into the FTP browser's file box and presses its
    // default button (Open or Save).
    bool chooseRemoteFile(const QString &name)
    {
        return click(*editor, QStringLiteral("text"), QStringLiteral("File Name:")) && key(QStringLiteral("ctrl+a"))
               && type(name) && treeHas(*editor, QStringLiteral("text | File Name: | ") + name)
               && key(QStringLiteral("Return"));
    }

    FtpTestServer server;
    std::optional<DesktopProgram> editor;
};

TEST_F(DesktopFtpZeroBytes, TheWholeTextReachesTheServerAndStaysInTheDocument)
{
    if (!server.running())
        GTEST_SKIP() << server.why().toStdString();
    ASSERT_TRUE(Dalvex::WriteAccountRecord(QStringLiteral("work"), QStringLiteral("127.0.0.1"), server.user(),
                                           server.password(), false, server.port()));
    const std::vector<ZeroByteFile> cases = zeroByteFiles();
    for (const auto &c : cases)
        server.writeFile(QString::fromLatin1(c.name), c.bytes);

    // Save To FTP onto the file asks before it replaces it: Yes, each time.
    QByteArray script;
    for (int i = 0; i < 3; ++i)
        script += "msgbox | Yes | This file already exists\n";
    QProcessEnvironment env;
    env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"), TestSupport::writeFile(QStringLiteral("dialogs.script"), script));
    env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), TestSupport::path(QStringLiteral("dialogs.log")));
    const QString notes = TestSupport::writeFile(QStringLiteral("notes.txt"), "local\n");
    editor.emplace(QStringLiteral("Dalvex"), QStringList{notes}, env);
    const QString main = window(QStringLiteral("^Quorbel Editor Professional.*notes\\.txt"), *editor);
    ASSERT_FALSE(main.isEmpty());

    for (const auto &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(c.name);
        // File > Open From FTP (Ctrl+T), the file named in its box.
        ASSERT_TRUE(key(QStringLiteral("ctrl+t")));
        ASSERT_FALSE(window(QStringLiteral("^Open From FTP$"), *editor).isEmpty());
        ASSERT_TRUE(chooseRemoteFile(name));
        ASSERT_TRUE(treeHas(*editor, QStringLiteral("page tab | ") + name));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !desktop.hasWindow(QStringLiteral("^Open From FTP")); },
                                           TestSupport::kProgramCeilingMs));
        ASSERT_TRUE(editor->running());

        // One letter typed, Ctrl+S: the whole text goes up.
        ASSERT_TRUE(type(QStringLiteral("x")));
        ASSERT_TRUE(treeHas(*editor, QStringLiteral("page tab | ") + name + QStringLiteral(" *")));
        ASSERT_TRUE(key(QStringLiteral("ctrl+s")));
        EXPECT_TRUE(serverHolds(name, "x" + c.bytes)) << server.readFile(name).toHex(' ').toStdString();
        ASSERT_TRUE(editor->running());

        // Another letter, File > Save To FTP onto the same file: the whole
        // text goes up, and the document that takes the place of the one
        // sent holds it whole: a third letter and Ctrl+S send all of it.
        ASSERT_TRUE(type(QStringLiteral("y")));
        ASSERT_TRUE(treeHas(*editor, QStringLiteral("page tab | ") + name + QStringLiteral(" *")));
        ASSERT_TRUE(click(*editor, QStringLiteral("menu item"), QStringLiteral("File")));
        ASSERT_TRUE(click(*editor, QStringLiteral("menu item"), QStringLiteral("Save To FTP")));
        ASSERT_FALSE(window(QStringLiteral("^Save Document$"), *editor).isEmpty());
        ASSERT_TRUE(chooseRemoteFile(name));
        EXPECT_TRUE(serverHolds(name, "xy" + c.bytes)) << server.readFile(name).toHex(' ').toStdString();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !desktop.hasWindow(QStringLiteral("^Save Document")); },
                                           TestSupport::kProgramCeilingMs));
        ASSERT_TRUE(treeHas(*editor, QStringLiteral("page tab | ") + name));
        ASSERT_TRUE(treeLacks(*editor, QStringLiteral("page tab | ") + name + QStringLiteral(" *")));
        ASSERT_TRUE(editor->running());
        ASSERT_TRUE(type(QStringLiteral("z")));
        ASSERT_TRUE(treeHas(*editor, QStringLiteral("page tab | ") + name + QStringLiteral(" *")));
        ASSERT_TRUE(key(QStringLiteral("ctrl+s")));
        EXPECT_TRUE(serverHolds(name, "zxy" + c.bytes)) << server.readFile(name).toHex(' ').toStdString();
        ASSERT_TRUE(treeLacks(*editor, QStringLiteral("page tab | ") + name + QStringLiteral(" *")));
        ASSERT_TRUE(editor->running());

        // File > Close Document, for the next file.
        ASSERT_TRUE(click(*editor, QStringLiteral("menu item"), QStringLiteral("File")));
        ASSERT_TRUE(click(*editor, QStringLiteral("menu item"), QStringLiteral("Close Document")));
        ASSERT_TRUE(treeLacks(*editor, QStringLiteral("page tab | ") + name));
        ASSERT_TRUE(editor->running());
    }
    const QString told = QString::fromUtf8(TestSupport::readFile(TestSupport::path(QStringLiteral("dialogs.log"))));
    EXPECT_FALSE(told.contains(QStringLiteral("UNEXPECTED"))) << told.toStdString();
    ASSERT_TRUE(close(main));
    EXPECT_TRUE(editor->endsCleanly());
}

} // namespace
