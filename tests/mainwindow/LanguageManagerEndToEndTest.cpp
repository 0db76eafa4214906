// The Language Manager in the started editor: Tools > Language Manager
// creates and edits languages, and closing it brings them to the Language
// menu, the documents' colouring and the Run menu.
#include "StartedEditor.h"
#include "TestSupport.h"
#include "languages/ModalScope.h"

#include "core/AppState.h"
#include "core/Forms.h"
#include "core/Startup.h"
#include "documents/DocumentOpen.h"
#include "documents/frmDoc.h"
#include "languages/ExtensionTable.h"
#include "languages/frmLang.h"
#include "languages/frmLangDef.h"
#include "languages/frmLangOptions.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmQuickHelp.h"
#include "panes/OutputBox.h"
#include "panes/frmOutput.h"
#include "platform/ListView.h"
#include "platform/ProgramFolder.h"
#include "platform/sourceview/LanguageRegistry.h"
#include "platform/sourceview/SourceLexer.h"
#include "platform/sourceview/SourceView.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

// Each test gets an editor started with no file, as the program starts; TearDown takes down the
// window and the process-wide language state so the next test begins empty.
class LanguageManagerInEditor : public testing::Test
{
protected:
    void SetUp() override
    {
        // The program folder with the shipped languages, as the program starts with it.
        startEditorWithoutFile(startup, main);
    }

    void TearDown() override
    {
        // main is a QPointer, so it is null when the window was already deleted, and then close is
        // skipped.
        if (main)
            main->close();
        // Events the close posted are handled, and then the objects it queued with deleteLater are
        // deleted, before the startup that made them is reset.
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        startup.reset();
        // The registry and the extension table are reached through static calls and outlive the
        // test; clearing them keeps languages a test added, such as Lua, out of the next one.
        LanguageRegistry::unregisterAll();
        ExtensionTable::clear();
    }

    // Tools > Language Manager, with the manager driven by `act` and closed after it.
    void inManager(std::function<void(frmLang &)> act)
    {
        QObject scope;
        // The hook runs on the next frmLang shown modally; it closes the manager after act, which
        // ends the modal run that the menu item starts below.
        const auto seen = onModal<frmLang>(scope, [act](frmLang &manager) {
            act(manager);
            manager.cmdClose->click();
        });
        QAction *item = main->menuItem(QStringLiteral("mnuLangEdit"));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QStringLiteral("&Language Manager"));
        // trigger returns when the manager's modal run has ended, so seen then tells whether the
        // hook ran at all.
        item->trigger();
        EXPECT_TRUE(*seen);
    }

    frmDoc *open(const QString &relative, const QByteArray &text)
    {
        QString path = TestSupport::writeFile(relative, text);
        // The file is written below the test folder and opened as a user would open it;
        // processEvents lets the new window become the active child before it is read.
        EXPECT_TRUE(OpenDocumentFile(main, path));
        QApplication::processEvents();
        // Null when the active child is not a document window.
        return qobject_cast<frmDoc *>(main->activeChild());
    }

    QStringList languageCaptions() const
    {
        QStringList captions;
        // Captions in menu order, separators included.
        for (QAction *item : main->languageMenuItems())
            captions << item->text();
        return captions;
    }

    std::unique_ptr<EditorStartup> startup;
    QPointer<frmMain> main;
};

// Each hook is set before the click that opens its dialog: the frmLangOptions hook before Add, the
// frmLangDef hook before New, so every modal run is answered and closed in turn from the innermost
// out.
TEST_F(LanguageManagerInEditor, ANewLanguageColoursItsFilesAndRunsItsCommand)
{
    inManager([](frmLang &manager) {
        onModal<frmLangDef>(manager, [](frmLangDef &d) {
            d.txtName->setText(QStringLiteral("Lua"));
            d.tbMain->setCurrentIndex(1);
            // On the second page the first property takes the words; local among them is what
            // makes styleAt(0) a keyword in the file opened below.
            d.cmbProp->setCurrentIndex(0);
            d.txtValues->setPlainText(QStringLiteral("local function end"));
            d.tbMain->setCurrentIndex(2);
            // The extension is what ties scripts/hello.lua to Lua when it is opened.
            d.txtExt->setPlainText(QStringLiteral("lua"));
            onModal<frmLangOptions>(d, [](frmLangOptions &command) {
                command.txtCommand->setText(QStringLiteral("Show Name"));
                command.txtCom->SetText(QStringLiteral("echo $fnameext"));
                command.cmdOK->click();
            });
            // Add opens the command dialog hooked above; OK in it adds the command to the language
            // before OK closes the definition.
            d.cmdAdd->click();
            d.cmdOK->click();
        });
        manager.cmdNew->click();
    });
    EXPECT_TRUE(languageCaptions().contains(QStringLiteral("Lua")));

    frmDoc *document = open(QStringLiteral("scripts/hello.lua"), "local x = 1\r\n");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->rt()->Language(), QStringLiteral("Lua"));
    EXPECT_EQ(document->rt()->styleAt(0), SourceLexer::Keyword);

    // The first entry of the LangCommand menu group is the language's first command, here the one
    // defined above.
    QAction *run = main->menuElement(QStringLiteral("LangCommand"), 0);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->text(), QStringLiteral("Show Name"));
    run->trigger();
    auto *pane = qobject_cast<frmOutput *>(Forms::find(QStringLiteral("frmOutput")));
    ASSERT_NE(pane, nullptr);
    const QString path = TestSupport::path(QStringLiteral("scripts/hello.lua"));
    // The command's output reaches the pane after it has run, so the text is polled up to the
    // program ceiling, and printed when it never holds the path.
    EXPECT_TRUE(
        TestSupport::waitUntil([&] { return pane->txtOp()->Text().contains(path); }, TestSupport::kProgramCeilingMs))
        << pane->txtOp()->Text().toStdString();
}

TEST_F(LanguageManagerInEditor, AnEditedKeywordColoursADocumentAlreadyOpen)
{
    frmDoc *document = open(QStringLiteral("src/main.cpp"), "foobar x;\r\n");
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->rt()->Language(), QStringLiteral("CPP"));
    // Before the edit the shipped CPP definition must not colour foobar, or the check after the
    // edit would prove nothing.
    ASSERT_NE(document->rt()->styleAt(0), SourceLexer::Keyword);

    inManager([](frmLang &manager) {
        // Edit acts on the current item, so exactly one entry named CPP must be found and selected
        // first.
        const auto found = manager.lstMain->findItems(QStringLiteral("CPP"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        manager.lstMain->setCurrentItem(found.first());
        onModal<frmLangDef>(manager, [](frmLangDef &d) {
            d.tbMain->setCurrentIndex(1);
            d.cmbProp->setCurrentIndex(0);
            // foobar is appended to the existing text, so the keywords already there stay.
            d.txtValues->setPlainText(d.txtValues->toPlainText() + QStringLiteral(" foobar"));
            d.cmdOK->click();
        });
        manager.cmdEdit->click();
    });
    // The document that was open before the manager is recoloured after it closes; the check polls
    // until that has happened.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return document->rt()->styleAt(0) == SourceLexer::Keyword; }));
}

TEST_F(LanguageManagerInEditor, SetCompilerOptionsGuidesToTheManager)
{
    // No language names the extension xyz, so the first LangCommand entry is the guidance item
    // instead of a command.
    frmDoc *document = open(QStringLiteral("notes/plan.xyz"), "plan\r\n");
    ASSERT_NE(document, nullptr);
    QAction *guidance = main->menuElement(QStringLiteral("LangCommand"), 0);
    ASSERT_NE(guidance, nullptr);
    EXPECT_EQ(guidance->text(), QStringLiteral("&Set Compiler Options"));
    // The message box about the unknown association is answered with OK; after it the manager
    // opens.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("You should associate files with extension 'xyz'"));
    QObject scope;
    bool modal = false;
    const auto seen = onModal<frmLang>(scope, [&](frmLang &manager) {
        modal = manager.isModal();
        manager.cmdClose->click();
    });
    guidance->trigger();
    EXPECT_TRUE(*seen);
    EXPECT_TRUE(modal);
    // Exactly one message box was shown, and its log line carries the title.
    ASSERT_EQ(TestSupport::dialogs().log().size(), 1);
    EXPECT_TRUE(TestSupport::dialogs().log().first().contains(QStringLiteral("title=Unknown Language Association")));
}

TEST_F(LanguageManagerInEditor, TheAddCommandHelpShowsTheCompilePage)
{
    // The dialogs are built directly, without the manager: the definition dialog from the language
    // folder and the host, the command dialog on the definition's command list.
    frmLangDef language(main->appState().Folders.Language, main->languageHost());
    frmLangOptions command(main->languageHost(), language.lstCom, &language);
    QString caption;
    QUrl page;
    // DoAction with new shows the command dialog modally; the outer hook presses Help, whose Quick
    // Help run the inner hook answers, and then cancels.
    onModal<frmLangOptions>(command, [&](frmLangOptions &shown) {
        onModal<frmQuickHelp>(shown, [&](frmQuickHelp &help) {
            caption = help.windowTitle();
            page = help.wb()->source();
            help.cmdClose_Click();
        });
        shown.cmdHelp->click();
        shown.cmdCancel->click();
    });
    command.DoAction(QStringLiteral("new"));
    EXPECT_EQ(caption, QStringLiteral("Quick Help"));
    // The help page must be the compile page and must exist as a file on disk.
    EXPECT_TRUE(page.toLocalFile().endsWith(QStringLiteral("/docs/qh/compile.htm"))) << page.toString().toStdString();
    EXPECT_TRUE(QFileInfo::exists(page.toLocalFile()));
}

} // namespace
