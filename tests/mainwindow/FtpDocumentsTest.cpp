// The FTP client joined to the editor: a remote file opens as a document
// bound to its server, and saving it sends it back; the editor loads its FTP
// library (and libcurl with it) only with the first connection.
#include "TestSupport.h"

#include "FtpTestServer.h"
#include "core/Forms.h"
#include "core/Startup.h"
#include "mainwindow/DocumentCommandStates.h"
#include "documents/frmDoc.h"
#include "ftp/FtpAccounts.h"
#include "ftp/frmFTP.h"
#include "ftp/modFTP.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "panes/frmOutput.h"
#include "platform/ListView.h"
#include "platform/sourceview/SourceView.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

using TestSupport::FtpTestServer;

// The editor as the program builds it, a server with an account for it, and
// the FTP browser opened from the File menu.
class FtpDocuments : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!server.running())
            GTEST_SKIP() << server.why().toStdString();
        ASSERT_TRUE(WriteAccountRecord(QStringLiteral("work"), QStringLiteral("127.0.0.1"), server.user(),
                                       server.password(), false, server.port()));
        ASSERT_EQ(Main(QStringLiteral("/nointro"), startup), StartOutcome::Running);
        main = startup.mainWindow();
        ASSERT_TRUE(main);
    }

    void TearDown() override
    {
        if (browser)
            browser->reject();
        if (main)
            main->close();
        QApplication::processEvents();
    }

    void connectBrowser()
    {
        EXPECT_EQ(main->ExecM(QStringLiteral("Open From FTP")), QString());
        browser = frmFTP::existing();
        ASSERT_TRUE(browser);
        browser->chkClose->setChecked(false);
        browser->cboAccount->setCurrentText(QStringLiteral("work"));
        browser->cmdConnect_Click();
        ASSERT_TRUE(FtpConnected());
    }

    FtpTestServer server;
    EditorStartup startup;
    QPointer<frmMain> main;
    QPointer<frmFTP> browser;
};

// Whether this process has a library whose file name holds `name` mapped.
bool libraryMapped(const QByteArray &name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

const char *const kFtpLibraries[] = {"dalvex-ftp.so", "libcurl"};

TEST_F(FtpDocuments, TheFtpLibraryLoadsWithTheFirstConnectionAndWorks)
{
    server.writeFile(QStringLiteral("remote.txt"), "remote\n");
    // The start and the FTP browser's window load neither.
    EXPECT_EQ(main->ExecM(QStringLiteral("Open From FTP")), QString());
    ASSERT_TRUE(frmFTP::existing());
    for (const char *name : kFtpLibraries)
        EXPECT_FALSE(libraryMapped(name)) << name;

    ASSERT_NO_FATAL_FAILURE(connectBrowser());
    for (const char *name : kFtpLibraries)
        EXPECT_TRUE(libraryMapped(name)) << name;
    QStringList names;
    for (int i = 0; i < browser->lstMain->topLevelItemCount(); ++i)
        names.append(browser->lstMain->topLevelItem(i)->text(0));
    EXPECT_TRUE(names.contains(QStringLiteral("remote.txt"))) << names.join(QLatin1Char(' ')).toStdString();
}

TEST_F(FtpDocuments, ARemoteFileOpensAsADocumentAndSavingSendsItBack)
{
    server.writeFile(QStringLiteral("index.htm"), "<p>caf\xC3\xA9</p>\n<p>two</p>\n");
    ASSERT_NO_FATAL_FAILURE(connectBrowser());
    browser->txtFile->setText(QStringLiteral("index.htm"));
    browser->cmdOpen_Click();

    auto *document = qobject_cast<frmDoc *>(main->activeChild());
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->Ftp);
    EXPECT_EQ(document->FTPAccount, QStringLiteral("work"));
    EXPECT_EQ(document->FTPFileName, QStringLiteral("index.htm"));
    EXPECT_EQ(document->rt()->Text(), QString::fromUtf8("<p>caf\xC3\xA9</p>\n<p>two</p>\n"));

    document->rt()->SetCaretPos(1, 0);
    QTest::keyClicks(document->rt(), QStringLiteral("<p>one</p>"));
    document->rt()->SetCaretPos(1, 10);
    QTest::keyClick(document->rt(), Qt::Key_Return);
    EXPECT_TRUE(document->Changed);

    EXPECT_EQ(main->ExecM(QStringLiteral("&Save Document")), QString());
    EXPECT_FALSE(document->Changed);
    // ASCII mode: CR LF on the wire, the server's own line ends on its disk.
    EXPECT_EQ(server.readFile(QStringLiteral("index.htm")), QByteArray("<p>caf\xC3\xA9</p>\n<p>one</p>\n<p>two</p>\n"));
    // Neither the open from FTP nor the save back to it is a recent file.
    auto *pane = qobject_cast<frmOutput *>(Forms::find(QStringLiteral("frmOutput")));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->lstRec()->topLevelItemCount(), 0);
}

// The menu item or menu of the main window by name, as the view-mode
// switch reaches it.
QAction *menuEntry(frmMain &main, const QString &name)
{
    if (QMenu *menu = main.menu(name))
        return menu->menuAction();
    return main.menuItem(name);
}

TEST_F(FtpDocuments, AFailedDownloadSwitchesTheDocumentCommandsOffAndShowsTheActiveDocumentsViewMenus)
{
    ASSERT_TRUE(startup.openDocumentFile(TestSupport::writeFile(QStringLiteral("notes.txt"), "local\n")));
    auto *document = qobject_cast<frmDoc *>(main->activeChild());
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->ViewMode, 0);
    QAction *cut = main->menuItem(QStringLiteral("Cut"));
    ASSERT_NE(cut, nullptr);
    ASSERT_NO_FATAL_FAILURE(connectBrowser());
    // The menus as a design-view document left them, commands on.
    cut->setEnabled(true);
    for (const QString &name : DocumentCommandStates::designViewItems()) {
        if (QAction *entry = menuEntry(*main, name))
            entry->setVisible(true);
    }
    for (const QString &name : DocumentCommandStates::sourceViewItems()) {
        if (QAction *entry = menuEntry(*main, name))
            entry->setVisible(false);
    }
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Unable to open the requested file from the FTP server."));
    browser->txtFile->setText(QStringLiteral("missing.txt"));
    browser->cmdOpen_Click();

    EXPECT_EQ(main->activeChild(), document);
    // The document commands are off until a document window updates them.
    EXPECT_FALSE(cut->isEnabled());
    // The view-mode menus are those of the active source-view document.
    int checked = 0;
    for (const QString &name : DocumentCommandStates::designViewItems()) {
        if (QAction *entry = menuEntry(*main, name)) {
            EXPECT_FALSE(entry->isVisible()) << name.toStdString();
            ++checked;
        }
    }
    for (const QString &name : DocumentCommandStates::sourceViewItems()) {
        if (QAction *entry = menuEntry(*main, name)) {
            EXPECT_TRUE(entry->isVisible()) << name.toStdString();
            ++checked;
        }
    }
    EXPECT_EQ(checked,
              int(DocumentCommandStates::designViewItems().size() + DocumentCommandStates::sourceViewItems().size()));
}

} // namespace
