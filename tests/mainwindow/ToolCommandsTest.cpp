// The Tools, Window and Help commands: the binary editor, the window
// arrangements, help documents, the About box and the credits.
#include "DocumentFixture.h"
#include "ModalAnswer.h"
#include "RecordingOpener.h"

#include "mainwindow/LabelControl.h"
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmCred.h"
#include "mainwindow/frmQuickHelp.h"
#include "platform/ProgramFolder.h"
#include "platform/ShellActions.h"
#include "platform/sourceview/SourceViewPropertiesDialog.h"

#include <QDir>
#include <functional>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

using namespace Dalvex;

namespace {

using ToolCommands = DocumentsTest;

TEST_F(ToolCommands, TheBinaryEditorThatCannotStartReportsWhyAndShowsNothing)
{
    // With a path that does not exist, ExecM returns a message naming that path, and no dialog is
    // shown.
    main->documentServices().setBinaryEditorProgram(TestSupport::path(QStringLiteral("no-such-program")));
    const QString result = main->ExecM(QStringLiteral("binary_editor"));
    EXPECT_TRUE(result.contains(QStringLiteral("no-such-program"))) << result.toStdString();
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());

    // The run is observed through args.txt, which is named in ARGUMENT_PROBE_FILE. The file
    // appearing proves the program started, and its empty content is the expected result.
    main->documentServices().setBinaryEditorProgram(TestSupport::binaryDir() + QStringLiteral("/argument_probe"));
    qputenv("ARGUMENT_PROBE_FILE", TestSupport::path(QStringLiteral("args.txt")).toUtf8());
    EXPECT_EQ(main->ExecM(QStringLiteral("binary_editor")), QString());
    // The program runs as a separate process, so the file is polled for rather than checked at
    // once.
    EXPECT_TRUE(TestSupport::waitUntil([] { return QFile::exists(TestSupport::path(QStringLiteral("args.txt"))); }));
    EXPECT_EQ(TestSupport::readFile(TestSupport::path(QStringLiteral("args.txt"))), QByteArray());
}

TEST_F(ToolCommands, TheArrangementsPlaceTheWindows)
{
    // With no document window, each arrangement command must still return an empty result, meaning
    // no error.
    for (const char *command : {"casade", "tile_horrizontal", "tile_vertical", "arrange_icons"})
        EXPECT_EQ(main->ExecM(QString::fromLatin1(command)), QString()) << command << " with no window";

    // Room for two minimised windows side by side beside the docked panes.
    main->resize(1600, 900);
    // Lets the resize take effect before the viewport size is read.
    QApplication::processEvents();
    QList<frmDoc *> documents;
    for (int i = 0; i < 3; ++i)
        documents << open(file(QStringLiteral("w%1.txt").arg(i)));
    // The viewport rectangle is the area the arrangements divide among the windows.
    const QRect room = main->mdiArea()->viewport()->rect();

    // Horizontal tiling stacks full-width windows, with window i starting at i times a third of
    // the height. For a 600-pixel viewport that is 0, 200 and 400, and the tolerance of 1 absorbs
    // rounding.
    main->ExecM(QStringLiteral("tile_horrizontal"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(documents.at(i)->isMaximized());
        EXPECT_EQ(documents.at(i)->width(), room.width());
        EXPECT_NEAR(documents.at(i)->y(), i * room.height() / 3, 1);
    }
    // Vertical tiling places full-height windows side by side, each starting at i times a third of
    // the width.
    main->ExecM(QStringLiteral("tile_vertical"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(documents.at(i)->height(), room.height());
        EXPECT_NEAR(documents.at(i)->x(), i * room.width() / 3, 1);
    }
    // Cascading places each later window lower than the one before.
    main->ExecM(QStringLiteral("casade"));
    EXPECT_LT(documents.at(0)->y(), documents.at(2)->y());

    // Minimised windows line up along the bottom; the others are not moved.
    documents.at(0)->showMinimized();
    documents.at(2)->showMinimized();
    // Position of the only window left open, which arrange_icons must leave where it is.
    const QPoint open = documents.at(1)->pos();
    main->ExecM(QStringLiteral("arrange_icons"));
    // geometry().bottom() is the last pixel row, so a value of height minus 1 means the minimised
    // window sits on the bottom edge.
    EXPECT_EQ(documents.at(0)->geometry().bottom(), room.height() - 1);
    EXPECT_EQ(documents.at(0)->x(), 0);
    // The second minimised window goes immediately to the right of the first, on the same row.
    EXPECT_EQ(documents.at(2)->x(), documents.at(0)->width());
    EXPECT_EQ(documents.at(2)->y(), documents.at(0)->y());
    EXPECT_EQ(documents.at(1)->pos(), open);
}

TEST_F(ToolCommands, HelpPagesShowInTheHelpWindowAndFoldersOpenWithTheDesktopsProgram)
{
    // No desktop program is asked for our own pages: help works without a browser.
    ASSERT_TRUE(ProgramFolder::prepare());
    // While it exists, opener collects every target handed to the desktop opener. Its list is
    // checked to be empty after the help pages and then to hold exactly the two folders.
    RecordingOpener opener;
    const QString root = ProgramFolder::path();
    // Each case pairs a label for failure messages, the command to run, and the page path expected
    // relative to the program folder.
    struct Case {
        const char *what;
        std::function<void()> command;
        QString page;
    } cases[] = {
        {"Help Center (HTML)", [&] { main->ExecM(QStringLiteral("help_center")); },
         QStringLiteral("/docs/hc/default.htm")},
        {"general help", [&] { main->ExecM(QStringLiteral("general_help")); }, QStringLiteral("/docs/hc/default.htm")},
        {"Help Center (CHM), F1", [&] { main->mnuHelpChm_Click(); }, QStringLiteral("/docs/hc/default.htm")},
        {"licence", [&] { main->ExecM(QStringLiteral("read_product_license")); }, QStringLiteral("/docs/License.htm")},
        {"Quick Start Guide", [&] { main->mnuQst_Click(); }, QStringLiteral("/docs/hc/qst.htm")},
        {"Understanding Sub Folders", [&] { main->mnuSubFolder_Click(); }, QStringLiteral("/aboutfolders.htm")},
    };
    for (const Case &c : cases) {
        QString shown;
        QString caption;
        // Each handler reads the help window's source and title, checks that text was loaded, and
        // then closes the window so the command can return.
        const auto seen = whenModalShown<frmQuickHelp>([&](frmQuickHelp &help) {
            shown = help.wb()->source().toLocalFile();
            caption = help.windowTitle();
            EXPECT_FALSE(help.wb()->toPlainText().isEmpty()) << c.what;
            help.cmdClose_Click();
        });
        c.command();
        EXPECT_TRUE(*seen) << c.what;
        EXPECT_EQ(shown, root + c.page) << c.what;
        EXPECT_EQ(caption, QStringLiteral("Quick Help")) << c.what;
    }
    EXPECT_EQ(opener.opened(), QStringList());

    // The library folder is created so it can be opened. Of the three calls, index 0 adds nothing
    // to the list checked below, while 6 and 7 add Console and library in call order.
    QDir().mkpath(root + QStringLiteral("/library"));
    main->mnuViewF_Click(6);
    main->mnuViewF_Click(0);
    main->mnuViewF_Click(7);
    EXPECT_EQ(opener.opened(), QStringList({root + QStringLiteral("/Console"), root + QStringLiteral("/library")}));
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());
}

TEST_F(ToolCommands, AHelpPageThatIsGoneIsReported)
{
    ASSERT_TRUE(ProgramFolder::prepare());
    // The quick start page is deleted from the prepared program folder so that mnuQst_Click finds
    // it missing.
    const QString page = ProgramFolder::path() + QStringLiteral("/docs/hc/qst.htm");
    ASSERT_TRUE(QFile::remove(page));
    // Queues OK as the answer to a message box whose text contains "cannot be found". The log then
    // holds one line per dialog, giving its title, icon, buttons, text and answer.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("cannot be found"));
    main->mnuQst_Click();
    EXPECT_EQ(
        TestSupport::dialogs().log(),
        QStringList{
            QStringLiteral("msgbox | title=Quorbel Editor Professional 3.0 Freeware | icon=48 | buttons=0 | text=The "
                           "help page ")
            + page + QStringLiteral(" cannot be found. | answer=OK")});
}

TEST_F(ToolCommands, TheShippedHelpDocumentsAreThere)
{
    // Read from the shipped data folder rather than the prepared copy. Each file must contain a
    // closing html tag, so a missing or cut-short file fails.
    for (const char *page : {"docs/hc/default.htm", "docs/hc/qst.htm", "docs/hc/pages/i_license.htm",
                             "docs/License.htm", "docs/qh/compile.htm", "aboutfolders.htm"}) {
        const QString path = ProgramFolder::shippedDataFolder() + QLatin1Char('/') + QString::fromLatin1(page);
        EXPECT_TRUE(TestSupport::readFile(path).contains("</html>")) << page;
    }
}

TEST_F(ToolCommands, TheAboutWindowEnterClosesItEscOpensTheCredits)
{
    QString caption;
    QString title;
    QString version;
    bool creditsShown = false;
    QString creditsCaption;
    // The credits handler is armed inside the About handler so it catches the credits window that
    // Esc opens from About, in a modal loop nested within About's.
    auto seen = whenModalShown<frmAbout>([&](frmAbout &about) {
        caption = about.windowTitle();
        title = about.lblTitle()->text();
        version = about.lblVersion()->text();
        whenModalShown<frmCred>([&](frmCred &credits) {
            creditsShown = true;
            creditsCaption = credits.windowTitle();
            // Esc closes the credits, and control returns to the About handler.
            QTest::keyClick(&credits, Qt::Key_Escape);
        });
        QTest::keyClick(&about, Qt::Key_Escape);
        // Back in the About window: Enter is OK.
        QTest::keyClick(&about, Qt::Key_Return);
    });
    EXPECT_EQ(main->ExecM(QStringLiteral("about_quorbel_editor")), QString());
    EXPECT_TRUE(*seen);
    EXPECT_TRUE(creditsShown);
    EXPECT_EQ(caption, QStringLiteral("About Quorbel Editor Professional 3.0 Freeware"));
    EXPECT_EQ(title, QStringLiteral("Quorbel Editor Professional 3.0 Freeware"));
    EXPECT_EQ(version, QStringLiteral("Version 3.0.0"));
    EXPECT_EQ(creditsCaption, QStringLiteral("Quorbel Editor Professional 3.0 Freeware Credits"));
    // Once closed, the About window is no longer found among the registered forms.
    EXPECT_EQ(Forms::find(QStringLiteral("frmAbout")), nullptr);
}

TEST_F(ToolCommands, TheLicencePageOpensInTheHelpWindowAndTheCaptionComesBack)
{
    QStringList captions;
    QStringList sources;
    // One handler serves both windows and appends in order, so captions and sources compare as
    // ordered lists.
    auto note = [&](frmQuickHelp &help) {
        captions << help.windowTitle();
        sources << help.wb()->source().toLocalFile();
        help.cmdClose_Click();
    };
    whenModalShown<frmQuickHelp>(note);
    frmAbout about(main);
    // The licence button opens the i_license page with the caption "License..". ShowDoc, given an
    // empty caption, falls back to "Quick Help".
    about.cmdLic_Click();
    whenModalShown<frmQuickHelp>(note);
    frmQuickHelp::ShowDoc(ProgramFolder::path() + QStringLiteral("/docs/qh/compile.htm"), QString(), main);
    EXPECT_EQ(captions, QStringList({QStringLiteral("License.."), QStringLiteral("Quick Help")}));
    EXPECT_EQ(sources, QStringList({ProgramFolder::path() + QStringLiteral("/docs/hc/pages/i_license.htm"),
                                    ProgramFolder::path() + QStringLiteral("/docs/qh/compile.htm")}));
}

TEST_F(ToolCommands, ACreditsLinkOpensAnAddressOrAMailMessage)
{
    // A tag that begins with an http or https scheme, in any letter case, passes through
    // unchanged. Any other tag gets a mailto prefix, even when a scheme appears later in the text.
    struct Case {
        const char *tag;
        const char *target;
    } cases[] = {
        {"http://example.org/a", "http://example.org/a"},
        {"HTTPS://Example.org", "HTTPS://Example.org"},
        {"someone@example.org", "mailto:someone@example.org"},
        {"www.example.org/http://", "mailto:www.example.org/http://"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(frmCred::LinkTarget(QString::fromLatin1(c.tag)), QString::fromLatin1(c.target)) << c.tag;

    RecordingOpener opener;
    frmCred credits(main);
    ASSERT_FALSE(credits.lblLicense().isEmpty());
    // Replaces the first licence label's tag so the target of the click is known; the click must
    // pass the mailto form to the opener.
    credits.lblLicense().first()->setProperty("Tag", QStringLiteral("writer@example.org"));
    credits.lblLicense_Click(0);
    EXPECT_EQ(opener.opened(), QStringList{QStringLiteral("mailto:writer@example.org")});
}

TEST_F(ToolCommands, WithoutASystemInformationToolTheMessageIsShown)
{
    // PATH is saved and pointed at an empty folder so no system information tool can be found. It
    // is restored right after the call so later tests see the original.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", TestSupport::path(QStringLiteral("empty-bin")).toUtf8());
    // A pending count of zero below proves that this queued message was the one shown.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("System Information Is Unavailable At This Time"));
    frmAbout about(main);
    about.StartSysInfo();
    qputenv("PATH", path);
    EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
    EXPECT_TRUE(TestSupport::dialogs().log().last().contains(QStringLiteral("icon=0 | buttons=0")));
}

} // namespace

namespace {

// Editor Options edits the settings every new document takes, held by a
// document window that is never shown: the dialog belongs to the main window,
// and that hidden window stays hidden while it is open.
TEST_F(ToolCommands, EditorOptionsShowsOverTheMainWindowAndKeepsTheTemplateHidden)
{
    // A visible document lets the test confirm that the options dialog leaves real documents shown
    // while the template stays hidden.
    frmDoc *document = open(file(QStringLiteral("shown.txt"), "some text\n"));
    ASSERT_TRUE(document);
    // The main window is shown and waited on until active, so the dialog's owner and the
    // visibility checks refer to a live window.
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    bool templateShown = true;
    QWidget *dialogWindowParent = nullptr;
    const auto seen = whenModalShown<SourceViewPropertiesDialog>([&](SourceViewPropertiesDialog &dialog) {
        // Read while the dialog is open: the template editor must stay hidden even while its
        // settings are being edited.
        templateShown = frmDoc::templateEditor(main)->isVisible();
        // Taking window() of the parent counts a dialog parented to any child of the main window
        // as belonging to it.
        dialogWindowParent = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
        // Rejecting closes the dialog without applying anything.
        dialog.reject();
    });
    EXPECT_EQ(main->ExecM(QStringLiteral("editor_options")), QString());
    EXPECT_TRUE(*seen);
    EXPECT_FALSE(templateShown);
    EXPECT_EQ(dialogWindowParent, main);
    EXPECT_FALSE(frmDoc::templateEditor(main)->isVisible());
    EXPECT_TRUE(document->isVisible());
}

} // namespace
