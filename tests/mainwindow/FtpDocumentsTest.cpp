// The FTP client joined to the editor: a remote file opens as a document
// bound to its server, and saving it sends it back.
#include "TestSupport.h"

#include "FtpTestServer.h"
#include "core/Forms.h"
#include "core/Startup.h"
#include "documents/frmDoc.h"
#include "ftp/FtpAccounts.h"
#include "ftp/frmFTP.h"
#include "ftp/modFTP.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "panes/frmOutput.h"
#include "platform/ListView.h"
#include "platform/sourceview/SourceView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using TestSupport::FtpTestServer;

TEST(FtpDocuments, ARemoteFileOpensAsADocumentAndSavingSendsItBack)
{
    FtpTestServer server;
    if (!server.running())
        GTEST_SKIP() << server.why().toStdString();
    server.writeFile("index.htm", "<p>caf\xC3\xA9</p>\n<p>two</p>\n");
    ASSERT_TRUE(WriteAccountRecord("work", "127.0.0.1", server.user(), server.password(), false, server.port()));

    EditorStartup startup(DefaultEditorNeighbours());
    ASSERT_EQ(Main("/nointro", startup), StartOutcome::Running);
    QPointer<frmMain> main = startup.mainWindow();
    ASSERT_TRUE(main);

    EXPECT_EQ(main->ExecM(QStringLiteral("Open From FTP")), QString());
    QPointer<frmFTP> browser = frmFTP::instance(false);
    ASSERT_TRUE(browser);
    browser->chkClose->setChecked(false);
    browser->cboAccount->setCurrentText("work");
    browser->cmdConnect_Click();
    ASSERT_TRUE(FtpConnected());
    browser->txtFile->setText("index.htm");
    browser->cmdOpen_Click();

    auto *document = qobject_cast<frmDoc *>(main->activeChild());
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->Ftp);
    EXPECT_EQ(document->FTPAccount, "work");
    EXPECT_EQ(document->FTPFileName, "index.htm");
    EXPECT_EQ(document->rt()->Text(), QString::fromUtf8("<p>caf\xC3\xA9</p>\n<p>two</p>\n"));

    document->rt()->SetCaretPos(1, 0);
    QTest::keyClicks(document->rt(), "<p>one</p>");
    document->rt()->SetCaretPos(1, 10);
    QTest::keyClick(document->rt(), Qt::Key_Return);
    EXPECT_TRUE(document->Changed);

    EXPECT_EQ(main->ExecM(QStringLiteral("&Save Document")), QString());
    EXPECT_FALSE(document->Changed);
    // ASCII mode: CR LF on the wire, the server's own line ends on its disk.
    EXPECT_EQ(server.readFile("index.htm"), QByteArray("<p>caf\xC3\xA9</p>\n<p>one</p>\n<p>two</p>\n"));
    // Neither the open from FTP nor the save back to it is a recent file.
    auto *pane = qobject_cast<frmOutput *>(Forms::find(QStringLiteral("frmOutput")));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->lstRec()->topLevelItemCount(), 0);

    main->close();
    QApplication::processEvents();
}

} // namespace
