// The welcome dialog: how it opens (at start-up, for a new project, for a new
// document), its panes, links, tips and check box.
#include "DocumentFixture.h"
#include "ModalAnswer.h"
#include "RealDesktop.h"

#include "core/AppState.h"
#include "core/Startup.h"
#include "automation/LateBinding.h"
#include "core/SettingsKeys.h"
#include "core/frmLoad.h"
#include "languages/DocumentTypes.h"
#include "languages/ExtensionTable.h"
#include "mainwindow/EditorStartup.h"
#include "panes/WelcomeLink.h"
#include "panes/frmWelcomeMain.h"
#include "platform/ListView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QProcess>
#include <QTest>

using namespace Dalvex;

namespace {

// The caption every welcome dialog must carry; formsShown counts the dialog-seam log entries that
// contain it, so tests compare that count before and after a call to learn whether the dialog was
// shown.
const QString kCaption = QStringLiteral("Welcome To Quorbel Editor Professional 3.0 Freeware");

class WelcomeDialog : public DocumentsTest
{
protected:
    void SetUp() override
    {
        // Set before DocumentsTest::SetUp runs, so the base setup already sees the program folders
        // below the test's "program" path.
        folders() = ProgramFolders::below(TestSupport::path(QStringLiteral("program")));
        DocumentsTest::SetUp();
    }
    void TearDown() override
    {
        // The random source and the extension table are static and outlive one test; both are
        // reset here so a source set by the tips test or the "php" extension added by the New File
        // test cannot leak into the next test.
        frmWelcomeMain::setRandomSource(nullptr);
        ExtensionTable::clear();
        DocumentsTest::TearDown();
    }
    // The dialog over the main window, as the main window makes it.
    frmWelcomeMain *dialogOverMain() { return new frmWelcomeMain(*main, main); }

    // QStringList::filter matches substrings, so this counts every logged form whose line holds
    // the caption, whatever follows it.
    int formsShown() const
    {
        return int(TestSupport::dialogs().log().filter(QStringLiteral("form | caption=") + kCaption).size());
    }
};

// Notes what the editor shows while it lives, each with whether the welcome
// dialog was still loaded then: the boxes asked of the dialog seam that no
// answer was queued for (they are cancelled) and the windows shown.
class ShownRecorder : public QObject
{
public:
    // Keeps the handler that was in force so the destructor can put it back; for as long as the
    // recorder lives, unanswered boxes are noted instead.
    ShownRecorder() : m_unexpected(TestSupport::dialogs().onUnexpected)
    {
        TestSupport::dialogs().onUnexpected = [this](const QString &line) {
            // Keeps the first two " | " fields and drops the prefix, e.g. "UNEXPECTED msgbox |
            // title=T | ..." becomes "msgbox | title=T", which is the form the link test expects.
            note(line.section(QStringLiteral(" | "), 0, 1).remove(QStringLiteral("UNEXPECTED ")));
        };
        qApp->installEventFilter(this);
    }
    ~ShownRecorder() override
    {
        qApp->removeEventFilter(this);
        TestSupport::dialogs().onUnexpected = m_unexpected;
    }

    QStringList notes;

protected:
    // Only observes: it notes each titled top-level window as it is shown, except the welcome
    // dialog itself, and always hands the event on unchanged.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show && window && window->isWindow() && !window->windowTitle().isEmpty()
            && !qobject_cast<frmWelcomeMain *>(window))
            note(QStringLiteral("window | ") + window->windowTitle());
        return QObject::eventFilter(watched, event);
    }

private:
    // Whether the dialog is still loaded is read at the moment of the note, which lets a test tell
    // a command that runs over the open dialog from one that runs after it has closed.
    void note(const QString &what)
    {
        notes << what
                     + (Forms::find(QStringLiteral("frmWelcomeMain")) ? QStringLiteral(" (dialog loaded)")
                                                                      : QStringLiteral(" (dialog gone)"));
    }

    // The handler put back by the destructor, so later code sees the seam as it was before this
    // recorder.
    std::function<void(const QString &)> m_unexpected;
};

// Each case stores a setting, calls the named method the way the main window would, and checks
// whether the dialog showed, on which pane, with what check-box state and header, and what was
// left open afterwards.
TEST_F(WelcomeDialog, OpensAsTheSettingAndTheCallerSay)
{
    // pane is 1-based (1 Welcome, 2 New Project, 3 New File), which is why the header is looked up
    // at pane - 1; it is ignored when shown is false.
    struct Case {
        const char *what;
        QVariant stored; // invalid: nothing stored
        const char *call;
        bool shown;
        int pane;
        bool checked;
    } cases[] = {
        {"start-up, switched off", 0, "ShowWelcome", false, 0, false},
        {"start-up, not a number", QStringLiteral("abc"), "ShowWelcome", false, 0, false},
        {"start-up, switched on", 1, "ShowWelcome", true, 1, true},
        {"start-up, nothing stored", QVariant(), "ShowWelcome", true, 1, true},
        {"new project, switched off", 0, "ShowNewProj", true, 2, false},
        {"new file, switched off", 0, "ShowNewFile", true, 3, false},
        {"new file, not a number", QStringLiteral("abc"), "ShowNewFile", true, 3, false},
    };
    for (const Case &c : cases) {
        if (c.stored.isValid())
            SaveSetting(SettingsKeys::ShowWelcome, c.stored);
        // Only the start-up call passes false; ShowNewProj and ShowNewFile are called as explicit
        // requests, so they show the dialog even with the setting switched off.
        const bool isExplicit = QByteArray(c.call) != "ShowWelcome";
        const int windowsBefore = windowCount();
        const int shownBefore = formsShown();
        int pane = 0;
        bool checked = false;
        QString header;
        std::shared_ptr<bool> seen;
        // The handler is registered only when a dialog is expected, so in the hidden cases no
        // modal may appear at all.
        if (c.shown) {
            seen = whenModalShown<frmWelcomeMain>([&](frmWelcomeMain &dialog) {
                pane = dialog.currentPane();
                checked = dialog.chkLoadTipsAtStartup()->isChecked();
                header = dialog.lblPane()->text();
                EXPECT_EQ(dialog.windowTitle(), kCaption);
                // Cancel ends the modal loop, so the late-bound call below can return.
                dialog.cmdCancel_Click();
            });
        }
        // The dialog as the main window makes it.
        QWidget *dialog = dialogOverMain();
        // The method is called by name on a plain QWidget pointer; ASSERT stops the case if no
        // method of that name exists.
        ASSERT_TRUE(LateBinding::call(dialog, QString::fromLatin1(c.call), QVariantList{isExplicit})) << c.what;
        EXPECT_EQ(formsShown() - shownBefore, c.shown ? 1 : 0) << c.what;
        if (c.shown) {
            EXPECT_TRUE(*seen) << c.what;
            EXPECT_EQ(pane, c.pane) << c.what;
            EXPECT_EQ(checked, c.checked) << c.what;
            EXPECT_EQ(header, QStringList({QStringLiteral("Welcome"), QStringLiteral("New Project"),
                                           QStringLiteral("New File")})
                                  .at(c.pane - 1))
                << c.what;
            // Cancel leaves no new document window.
            EXPECT_EQ(windowCount(), windowsBefore) << c.what;
        } else {
            // With the dialog switched off, the start-up call opens one untitled document instead.
            ASSERT_EQ(windowCount(), windowsBefore + 1) << c.what;
            EXPECT_EQ(activeDocument()->Filename, QString()) << c.what;
        }
        // The dialog unloads itself through deferred deletion, so pending deletes are flushed
        // before Forms::find checks that it is gone.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Forms::find(QStringLiteral("frmWelcomeMain")), nullptr) << c.what << ": it unloads itself";
    }
}

// Both commands open the dialog even though the start-up setting is 0, each on its own pane;
// Cancel leaves no document.
TEST_F(WelcomeDialog, NewProjectAndNewDocumentCommandsOpenItOnTheirPanes)
{
    SaveSetting(SettingsKeys::ShowWelcome, 0);
    int pane = 0;
    whenModalShown<frmWelcomeMain>([&](frmWelcomeMain &dialog) {
        pane = dialog.currentPane();
        dialog.cmdCancel_Click();
    });
    main->ExecM(QStringLiteral("new_project"));
    EXPECT_EQ(pane, 2);
    whenModalShown<frmWelcomeMain>([&](frmWelcomeMain &dialog) {
        pane = dialog.currentPane();
        dialog.cmdCancel_Click();
    });
    main->New_Document();
    EXPECT_EQ(pane, 3);
    EXPECT_EQ(windowCount(), 0);
}

// The picHome page index follows the 0-based row that was clicked, while currentPane reports 1 for
// Welcome.
TEST_F(WelcomeDialog, AClickOnAPaneEntryShowsItsPageAndHeader)
{
    frmWelcomeMain *dialog = dialogOverMain();
    std::vector<std::pair<int, QString>> seen;
    whenModalShown<frmWelcomeMain>([&](frmWelcomeMain &shown) {
        // The order 2, 0, 1 ends on the New Project row, so the OK below acts on that pane and
        // creates the default project folder.
        for (int row : {2, 0, 1}) {
            QListWidgetItem *entry = shown.lstPane()->item(row);
            const QRect place = shown.lstPane()->visualItemRect(entry);
            QTest::mouseClick(shown.lstPane()->viewport(), Qt::LeftButton, {}, place.center());
            seen.push_back({shown.picHome()->currentIndex(), shown.lblPane()->text()});
        }
        shown.cmdOK_Click();
    });
    dialog->ShowWelcome(true);
    const std::vector<std::pair<int, QString>> expected = {
        {2, QStringLiteral("New File")}, {0, QStringLiteral("Welcome")}, {1, QStringLiteral("New Project")}};
    EXPECT_EQ(seen, expected);
    // OK on the New Project pane made the default project.
    EXPECT_TRUE(QFileInfo(QDir::homePath() + QStringLiteral("/Projects/NewProject")).isDir());
}

TEST_F(WelcomeDialog, OkOnTheWelcomePaneOnlyClosesAndOnNewFileCreatesTheSelectedType)
{
    ExtensionTable::add(QStringLiteral("php"), QStringLiteral("PHP"));
    frmWelcomeMain *dialog = dialogOverMain();
    // OK pressed straight away, while the Welcome pane is current.
    whenModalShown<frmWelcomeMain>([](frmWelcomeMain &shown) { shown.cmdOK_Click(); });
    dialog->ShowWelcome(true);
    EXPECT_EQ(windowCount(), 0);
    // Unlike OK on the New Project pane, OK on Welcome creates no project folder.
    EXPECT_FALSE(QFileInfo::exists(QDir::homePath() + QStringLiteral("/Projects/NewProject")));

    QStringList texts;
    QStringList tags;
    whenModalShown<frmWelcomeMain>([&](frmWelcomeMain &shown) {
        // Row 0 is always the plain text type tagged "TXT"; each extension in ExtensionTable adds
        // a row labelled "ext - Name Source Document" and tagged with the extension.
        for (int row = 0; row < shown.lstFiles()->topLevelItemCount(); ++row) {
            texts << shown.lstFiles()->topLevelItem(row)->text(0);
            tags << shown.lstFiles()->topLevelItem(row)->data(0, kDocTypeTagRole).toString();
        }
        // Row 1 is the "php" entry added above; OK creates an untitled document of that type.
        shown.lstFiles()->setCurrentItem(shown.lstFiles()->topLevelItem(1));
        shown.cmdOK_Click();
    });
    dialogOverMain()->ShowNewFile(true);
    EXPECT_EQ(texts, QStringList({QStringLiteral("Text Document"), QStringLiteral("php - PHP Source Document")}));
    EXPECT_EQ(tags, QStringList({QStringLiteral("TXT"), QStringLiteral("php")}));
    ASSERT_EQ(windowCount(), 1);
    EXPECT_EQ(activeDocument()->Filename, QString());

    // A double-click on the list creates its type too.
    whenModalShown<frmWelcomeMain>([](frmWelcomeMain &shown) {
        QTreeWidgetItem *row = shown.lstFiles()->topLevelItem(0);
        shown.lstFiles()->setCurrentItem(row);
        const QRect place = shown.lstFiles()->visualItemRect(row);
        // A single click comes first, as it does in a real double click.
        QTest::mouseClick(shown.lstFiles()->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(shown.lstFiles()->viewport(), Qt::LeftButton, {}, place.center());
        // Cancel is used only if the double-click did not already close the dialog, so the modal
        // always ends; the window count then rises from 1 to 2.
        if (shown.isVisible())
            shown.cmdCancel_Click();
    });
    dialogOverMain()->ShowNewFile(true);
    EXPECT_EQ(windowCount(), 2);
}

TEST_F(WelcomeDialog, TheLinksCloseTheDialogBeforeTheirCommandButHelpLeavesItOpen)
{
    // Help shows a box titled with the application title while the dialog is still loaded; no
    // answer is queued for it, so the recorder notes it and it is cancelled.
    const QString help = QStringLiteral("msgbox | title=%1 (dialog loaded)").arg(AppTitle);
    struct Case {
        int command;
        QString shown; // what the link's command shows first
    } cases[] = {
        {1, QStringLiteral("open | title=Open File (dialog gone)")},
        {2, QStringLiteral("window | Open From FTP (dialog gone)")},
        {3, QStringLiteral("window | Load Project Directory (dialog gone)")},
    };
    for (const Case &c : cases) {
        // A fresh recorder for each case, so its notes hold only that case's boxes and windows.
        ShownRecorder recorder;
        // Help's page is not there: it says so, over the open dialog.
        whenModalShown<frmWelcomeMain>([&](frmWelcomeMain &shown) {
            shown.lblCommand(4)->setFocus();
            // Help is triggered by Return on the focused link, while the other links below are
            // clicked with the mouse, so both ways of activating a link are covered.
            QTest::keyClick(shown.lblCommand(4), Qt::Key_Return);
            EXPECT_TRUE(shown.isVisible()) << "help leaves the dialog open";
            // The folder command goes on to a modal frmLoad; it is rejected so the click can
            // return.
            if (c.command == frmWelcomeMain::OpenProjectFolderCommand)
                whenModalShown<frmLoad>([](frmLoad &folders) { folders.reject(); });
            QTest::mouseClick(shown.lblCommand(c.command), Qt::LeftButton);
        });
        frmWelcomeMain *dialog = dialogOverMain();
        // Any form still waiting for deletion is removed first, so "dialog loaded" in the notes
        // can refer only to this dialog.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialog->ShowWelcome(true);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Exactly two notes are expected: help over the loaded dialog, then the link's own box or
        // window after the dialog has gone.
        EXPECT_EQ(recorder.notes, QStringList({help, c.shown}));
    }
}

// An unfocused link is blue and a focused one red; the captions are checked before any focus
// change.
TEST_F(WelcomeDialog, TheLinkCaptionsAndTheirFocusLook)
{
    whenModalShown<frmWelcomeMain>([](frmWelcomeMain &shown) {
        EXPECT_EQ(shown.lblCommand(4)->caption(), QStringLiteral("Help & Support"));
        EXPECT_EQ(shown.lblCommand(1)->colorName(), QStringLiteral("#0000ff"));
        // Focus-in events reach a widget only while its window is active, so the dialog is
        // activated first; the colour change is then waited for because focus events arrive
        // through the event loop.
        shown.activateWindow();
        shown.lblCommand(1)->setFocus();
        EXPECT_TRUE(
            TestSupport::waitUntil([&] { return shown.lblCommand(1)->colorName() == QLatin1String("#ff0000"); }));
        shown.lblCommand(2)->setFocus();
        EXPECT_TRUE(
            TestSupport::waitUntil([&] { return shown.lblCommand(2)->colorName() == QLatin1String("#ff0000"); }));
        // Moving focus to link 2 turns link 1 blue again, and its text still carries underline
        // styling.
        EXPECT_EQ(shown.lblCommand(1)->colorName(), QStringLiteral("#0000ff"));
        EXPECT_TRUE(shown.lblCommand(1)->text().contains(QStringLiteral("underline")));
        shown.cmdCancel_Click();
    });
    dialogOverMain()->ShowWelcome(true);
}

// Each click writes the setting at once as "0" or "1"; the third click leaves it "0", and Cancel
// does not undo that.
TEST_F(WelcomeDialog, TheCheckBoxIsStoredAtEveryChangeAndDecidesTheNextStart)
{
    whenModalShown<frmWelcomeMain>([](frmWelcomeMain &shown) {
        EXPECT_EQ(ReadSetting(SettingsKeys::ShowWelcome).toInt(), 1);
        shown.chkLoadTipsAtStartup()->click();
        EXPECT_EQ(ReadSetting(SettingsKeys::ShowWelcome).toString(), QStringLiteral("0"));
        shown.chkLoadTipsAtStartup()->click();
        EXPECT_EQ(ReadSetting(SettingsKeys::ShowWelcome).toString(), QStringLiteral("1"));
        shown.chkLoadTipsAtStartup()->click();
        shown.cmdCancel_Click();
    });
    // ShowWelcome(false) is the start-up form of the call.
    dialogOverMain()->ShowWelcome(false);
    EXPECT_EQ(ReadSetting(SettingsKeys::ShowWelcome).toString(), QStringLiteral("0"));
    const int shownBefore = formsShown();
    // With the setting now "0", the start-up call shows nothing and opens one untitled document
    // instead.
    dialogOverMain()->ShowWelcome(false);
    EXPECT_EQ(formsShown(), shownBefore);
    EXPECT_EQ(windowCount(), 1);
}

TEST_F(WelcomeDialog, TipsAreReadOneALineAndDrawnAtRandom)
{
    const QString tips = folders().AppData + QStringLiteral("tips.dat");
    frmWelcomeMain *dialog = dialogOverMain();
    // A missing file and an empty path both make LoadTips return false.
    EXPECT_FALSE(dialog->LoadTips(tips));
    EXPECT_FALSE(dialog->LoadTips(QString()));

    TestSupport::writeFile(tips, "");
    // An empty file loads: no tips and an empty label.
    EXPECT_TRUE(dialog->LoadTips(tips));
    EXPECT_TRUE(dialog->tips().isEmpty());
    EXPECT_EQ(dialog->lblTipText()->text(), QString());
    delete dialog;

    // The file is split on CRLF; the blank middle line stays as an empty tip, and the trailing
    // CRLF adds no fourth one.
    TestSupport::writeFile(tips, "first tip\r\n\r\nthird tip\r\n");
    // The tip index is the fraction times the tip count, rounded down; with 3 tips: 0.0→0,
    // 0.4→1.2→1 (the empty tip), 0.7→2.1→2, 0.9999→2.9997→2.
    struct Draw {
        double fraction;
        QString label;
    } draws[] = {{0.0, QStringLiteral("first tip")},
                 {0.4, QStringLiteral("")},
                 {0.7, QStringLiteral("third tip")},
                 {0.9999, QStringLiteral("third tip")}};
    for (const Draw &draw : draws) {
        // The lambda holds draw by reference; it is used only during LoadTips in this iteration,
        // and TearDown clears the source.
        frmWelcomeMain::setRandomSource([&] { return draw.fraction; });
        frmWelcomeMain *fresh = dialogOverMain();
        // The label is filled beforehand so the 0.4 draw shows that an empty tip still overwrites
        // it.
        fresh->lblTipText()->setText(QStringLiteral("before"));
        EXPECT_TRUE(fresh->LoadTips(tips));
        EXPECT_EQ(fresh->tips(),
                  QStringList({QStringLiteral("first tip"), QStringLiteral(""), QStringLiteral("third tip")}));
        EXPECT_EQ(fresh->lblTipText()->text(), draw.label) << draw.fraction;
        delete fresh;
    }
}

TEST_F(WelcomeDialog, AMissingTipsFileSaysSoInTheDialog)
{
    QString label;
    whenModalShown<frmWelcomeMain>([&](frmWelcomeMain &shown) {
        label = shown.lblTipText()->text();
        shown.cmdCancel_Click();
    });
    // No tips file exists in the test's AppData, so the dialog shows its fixed message.
    dialogOverMain()->ShowWelcome(true);
    EXPECT_EQ(label, QStringLiteral("Quorbel Editor Freeware Tips: Unable to display tips. Tips not found"));
}

TEST_F(WelcomeDialog, AScriptedAnswerStandsForTheUser)
{
    // A queued answer stands in for the user: the form whose caption begins "Welcome To" is
    // answered "OK New File" without a real modal, and one document is created.
    TestSupport::dialogs().expect(QStringLiteral("form"), QStringLiteral("OK New File"), QStringLiteral("Welcome To"));
    dialogOverMain()->ShowWelcome(false);
    EXPECT_EQ(windowCount(), 1);
    TestSupport::dialogs().expect(QStringLiteral("form"), QStringLiteral("Cancel"), kCaption);
    // A Cancel answer to the New Project call creates nothing, and the form is still logged with
    // its caption.
    dialogOverMain()->ShowNewProj(true);
    EXPECT_EQ(windowCount(), 1);
    EXPECT_TRUE(TestSupport::dialogs().log().last().startsWith(QStringLiteral("form | caption=") + kCaption));
}

// The real start-up with an empty command line: a file the launcher hands
// over while the dialog is open waits until it has closed.
TEST(WelcomeStartUp, AFileArrivingWhileTheDialogIsOpenWaitsUntilItCloses)
{
    const QString file = TestSupport::writeFile(QStringLiteral("arrived.txt"), "text\r\n");
    EditorStartup startup;
    QProcess launcher;
    bool waited = false;
    // -1 tells a handler that never ran apart from one that counted 0 windows.
    qsizetype windowsWhileOpen = -1;
    auto seen = whenModalShown<frmWelcomeMain>(
        [&](frmWelcomeMain &dialog) {
            launcher.setProcessEnvironment(RealDesktop::shared().environment());
            launcher.start(TestSupport::binaryDir() + QStringLiteral("/opener"), {file});
            // The modal runs its own event loop, so the name handed over by the launcher is taken
            // in while the dialog is open and held in PendingOpenFiles.
            waited = TestSupport::waitUntil([&] { return startup.appState().PendingOpenFiles.contains(file); },
                                            TestSupport::kProgramCeilingMs);
            windowsWhileOpen = startup.mainWindow()->mdiArea()->subWindowList().size();
            dialog.cmdCancel_Click();
        },
        TestSupport::kProgramCeilingMs);
    ASSERT_EQ(Main(QString(), startup), StartOutcome::Running);
    QPointer<frmMain> main = startup.mainWindow();
    EXPECT_TRUE(*seen);
    EXPECT_TRUE(waited);
    // Nothing is opened while the dialog is up; the file becomes the active document only after
    // Cancel.
    EXPECT_EQ(windowsWhileOpen, 0);
    EXPECT_TRUE(startup.appState().AppReady);
    auto *document = qobject_cast<frmDoc *>(main->activeChild());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->Filename, file);
    // The launcher is answered as soon as its name has arrived: it may have
    // ended already.
    EXPECT_TRUE(launcher.state() == QProcess::NotRunning || launcher.waitForFinished(TestSupport::kProgramCeilingMs));
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher.exitCode(), 0);
    // The window is deleted through deferred deletion, so events and posted deletes are processed
    // before checking that the QPointer is null.
    main->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.isNull());
}

// The real start-up with an empty command line while the dialog is switched
// off: one untitled text document and no box at all.
void expectAStartWithAnUntitledTextDocumentOnly()
{
    // Entries logged before this start are ignored; the start itself must add none.
    const qsizetype logged = TestSupport::dialogs().log().size();
    EditorStartup startup;
    ASSERT_EQ(Main(QString(), startup), StartOutcome::Running);
    QPointer<frmMain> main = startup.mainWindow();
    auto *document = qobject_cast<frmDoc *>(main->activeChild());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->Filename, QString());
    EXPECT_EQ(document->NewExt.toLower(), QStringLiteral("txt"));
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(TestSupport::dialogs().log().size(), logged);
    main->close();
    // Deletion after close is deferred, so this waits until the main window is gone.
    EXPECT_TRUE(TestSupport::waitUntil([&main] { return main.isNull(); }));
}

// The real start-up twice: the check box cleared and then Cancel make the
// next start open an untitled text document and no dialog.
TEST(WelcomeStartUp, ClearingTheCheckBoxAtOneStartSwitchesTheDialogOffForTheNext)
{
    {
        EditorStartup startup;
        auto seen = whenModalShown<frmWelcomeMain>(
            [](frmWelcomeMain &dialog) {
                dialog.chkLoadTipsAtStartup()->click();
                dialog.cmdCancel_Click();
            },
            TestSupport::kProgramCeilingMs);
        ASSERT_EQ(Main(QString(), startup), StartOutcome::Running);
        QPointer<frmMain> main = startup.mainWindow();
        EXPECT_TRUE(*seen);
        // Cancel at start-up leaves no document, unlike a start with the dialog switched off.
        EXPECT_EQ(main->mdiArea()->subWindowList().size(), 0);
        main->close();
        ASSERT_TRUE(TestSupport::waitUntil([&main] { return main.isNull(); }));
    }
    expectAStartWithAnUntitledTextDocumentOnly();
}

// With the dialog switched off, the real start-up opens an untitled text document.
TEST(WelcomeStartUp, SwitchedOffTheStartUpOpensAnUntitledTextDocument)
{
    SaveSetting(SettingsKeys::ShowWelcome, 0);
    expectAStartWithAnUntitledTextDocumentOnly();
    // Nothing at all reaches the dialog log during this start.
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());
}

} // namespace
