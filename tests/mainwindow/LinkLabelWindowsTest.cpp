// The link labels of the About and credits windows, and re-opening a
// document, in the main window as the program starts it.
#include "DocumentFixture.h"
#include "ModalAnswer.h"
#include "NamesReached.h"
#include "RecordingOpener.h"
#include "StartedEditor.h"
#include "TestSupport.h"

#include "core/AppState.h"
#include "mainwindow/LabelControl.h"
#include "core/Startup.h"
#include "documents/DocumentOpen.h"
#include "documents/frmDoc.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmCred.h"
#include "mainwindow/frmMain.h"
#include "platform/sourceview/SourceView.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

class StartedEditor : public testing::Test
{
protected:
    // startEditorWithoutIntro fills both `startup` and `main`, so every test body can use `main`
    // as soon as it runs.
    void SetUp() override { startEditorWithoutIntro(startup, main); }

    void TearDown() override
    {
        // Each document window's Changed property is cleared first, so the close that follows
        // finds no child marked as changed, whatever the test left edited.
        for (QMdiSubWindow *child : main->mdiArea()->subWindowList())
            child->setProperty("Changed", false);
        main->close();
        QApplication::processEvents();
        // Sending the DeferredDelete events destroys the windows that deleteLater queued, so none
        // of them is still alive when the next test starts its own editor.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // qobject_cast yields null both when there is no active child and when it is not a frmDoc, so
    // callers check for null before they use the result.
    frmDoc *active() const { return qobject_cast<frmDoc *>(main->activeChild()); }

    QString tabText(const frmDoc *document) const { return FileTabText(main, document); }

    // A saved file, then edited.
    frmDoc *editedFile(const QString &name)
    {
        // The saved text ends in CRLF, and the reopen test compares against exactly these bytes,
        // so the load must keep the line ending as it is.
        QString path = TestSupport::writeFile(name, "saved text\r\n");
        EXPECT_TRUE(OpenDocumentFile(main, path));
        frmDoc *document = active();
        EXPECT_NE(document, nullptr);
        // EXPECT rather than ASSERT, because ASSERT cannot return a pointer; the null return then
        // fails the caller's ASSERT_TRUE.
        if (!document)
            return nullptr;
        document->rt()->SetText(QStringLiteral("edited text"));
        QApplication::processEvents();
        EXPECT_TRUE(document->Changed);
        EXPECT_TRUE(tabText(document).endsWith(QStringLiteral(" *")));
        return document;
    }

    // Chooses the File menu's item and answers Yes; `then` is the message expected next.
    void reopenAnsweringYes(const QString &then = QString())
    {
        // Expected dialogs are queued in the order they must appear: the reopen confirmation
        // first, then the optional follow-up message answered with OK.
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Yes"),
                                      QStringLiteral("If you reopen this document"));
        // An empty `then` queues no second dialog, so a reopen that shows an unexpected message
        // leaves pendingCount and the answers out of step.
        if (!then.isEmpty())
            TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), then);
        main->menuItem(QStringLiteral("mnuReopen"))->trigger();
        QApplication::processEvents();
        // The replaced window is only deleted later, so the deferred deletes are sent here;
        // otherwise the caller's QPointer would not yet be null.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<EditorStartup> startup;
    // A QPointer turns null once the main window is deleted, which the other tests in this
    // document wait for.
    QPointer<frmMain> main;
};

TEST_F(StartedEditor, ReopenedWithYesTheWindowShowsTheTextOnDisk)
{
    QPointer<frmDoc> document = editedFile(QStringLiteral("reopen.txt"));
    ASSERT_TRUE(document);
    ASSERT_TRUE(main->menuItem(QStringLiteral("mnuReopen"))->isEnabled());
    reopenAnsweringYes();
    // The edited window is destroyed rather than reloaded in place, and its replacement shows the
    // disk text with a tab that has no " *".
    EXPECT_TRUE(document.isNull());
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(active()->rt()->Text(), QStringLiteral("saved text\r\n"));
    EXPECT_EQ(tabText(active()), QStringLiteral("reopen.txt"));
    // Zero pending means every queued dialog appeared and was answered.
    EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
}

TEST_F(StartedEditor, ReopenedAfterTheFileWasDeletedTheWindowKeepsItsText)
{
    QPointer<frmDoc> document = editedFile(QStringLiteral("gone.txt"));
    ASSERT_TRUE(document);
    const QString text = document->rt()->Text();
    // The file is removed, so the reopen has nothing to read and must leave the window as it was.
    ASSERT_TRUE(QFile::remove(document->Filename));
    reopenAnsweringYes(QStringLiteral("Unable to open the file ") + document->Filename);
    ASSERT_TRUE(document);
    // The failed reopen keeps the same window active, with the edited text and the " *" still on
    // its tab.
    EXPECT_EQ(active(), document.data());
    EXPECT_EQ(document->rt()->Text(), text);
    EXPECT_TRUE(tabText(document).endsWith(QStringLiteral(" *")));
    EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
}

TEST_F(StartedEditor, TabToACreditsLinkTurnsItRedAndSpaceOpensItsAddress)
{
    RecordingOpener opener;
    QList<LabelControl *> links;
    uint focusedColor = 0;
    uint leftColor = 0;
    QString caption;
    auto shown = whenModalShown<frmCred>([&](frmCred &credits) {
        links = credits.lblLicense();
        // The first link has the focus when the window opens; Tab goes on to
        // the next ones.
        QApplication::setActiveWindow(&credits);
        // At most 10 Tab presses, so a focus chain that never reaches the third link ends;
        // value(2) is null when there are fewer than three links, and the loop then runs all 10.
        for (int i = 0; i < 10 && credits.focusWidget() != links.value(2); ++i)
            QTest::keyClick(credits.focusWidget() ? credits.focusWidget() : static_cast<QWidget *>(&credits),
                            Qt::Key_Tab);
        caption = links.at(2)->Caption();
        focusedColor = links.at(2)->ForeColor();
        leftColor = links.at(1)->ForeColor();
        QTest::keyClick(links.at(2), Qt::Key_Space);
        // Closing the modal window lets mnuCredits_Click return to the test body.
        credits.cmdClose_Click();
    });
    main->mnuCredits_Click();
    ASSERT_TRUE(*shown);
    EXPECT_EQ(caption, QStringLiteral("Website"));
    // The focused link's colour is compared with the one just left behind it, so focus alone must
    // change ForeColor.
    EXPECT_EQ(focusedColor, 255u);
    EXPECT_EQ(leftColor, 16711680u);
    // The opener records addresses asynchronously, hence the wait; on failure the message lists
    // whatever it did open.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return opener.opened() == QStringList{QStringLiteral("https://dalvex.orvane.org/support")};
    })) << opener.opened().join(QLatin1Char(',')).toStdString();
}

TEST_F(StartedEditor, TheAboutWindowsLinksLookLikeLinksAndOpenTheCredits)
{
    bool creditsShown = false;
    QStringList captions;
    auto shown = whenModalShown<frmAbout>([&](frmAbout &about) {
        // OK has the focus, so Enter still closes the window.
        EXPECT_EQ(about.focusWidget(), about.cmdOK());
        for (LabelControl *link : about.lblLicense()) {
            captions << link->Caption();
            EXPECT_EQ(link->BackColor(), 16777215u);
            EXPECT_EQ(link->BackStyle(), 1);
            EXPECT_EQ(link->ForeColor(), 16711680u);
            EXPECT_TRUE(link->Font().underline());
            EXPECT_DOUBLE_EQ(link->Font().pointSizeF(), 8.25);
            EXPECT_EQ(link->MousePointer(), 99);
            EXPECT_FALSE(link->MouseIcon().isNull());
            // The link's custom pointer must reach its inner label as a bitmap cursor, since the
            // mouse is over that label.
            EXPECT_EQ(link->lblMain()->cursor().shape(), Qt::BitmapCursor);
            EXPECT_GT(link->width(), 0);
            EXPECT_TRUE(link->isVisible());
        }
        // Registered before the click, because the click opens the credits window modally from
        // inside this callback.
        whenModalShown<frmCred>([&](frmCred &credits) {
            creditsShown = true;
            credits.cmdClose_Click();
        });
        // The click goes to the inner label, not the LabelControl, because that label is the
        // widget under the mouse.
        QTest::mouseClick(about.lblLicense().at(1)->lblMain(), Qt::LeftButton);
        about.cmdOK_Click();
    });
    main->showabout();
    ASSERT_TRUE(*shown);
    // The captions are collected in the order lblLicense returns them, so this also checks the
    // link order.
    EXPECT_EQ(captions, QStringList({QStringLiteral("License agreement"), QStringLiteral("Credits")}));
    EXPECT_TRUE(creditsShown);
}

// Scripts reach the About window's public member by name, and nothing
// else: its buttons' and labels' handlers stay its own.
TEST(AboutWindowNames, ScriptsReachThePublicMemberOnly)
{
    // Only StartSysInfo() may appear; any handler that becomes reachable by name makes the list
    // longer and fails.
    EXPECT_EQ(namesScriptsReach(frmAbout::staticMetaObject), QStringList{QStringLiteral("StartSysInfo()")});
}

} // namespace
