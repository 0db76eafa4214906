/*
 * Drives DesignViewSwitch against a FakeDocument whose public fields record the flags, text, steps
 * and commands the switch touches, while one DesignViewControl is shared by the whole suite. Each
 * test writes a page to disk and calls tabMain_Click to move between the source tab (1, mode 0)
 * and the design tab (2, mode 1). It then types or clicks into the live web view and checks what
 * comes back into the fake's text and flags. The tests also check the bytes, permissions and
 * encoding of the working copy at the page's name plus ".tmp". Refused switches are expected to
 * show a message box that the test registers with TestSupport::dialogs() before switching.
 */
#include "DesignViewTyping.h"
#include "NativeNames.h"
#include "TestSupport.h"
#include "documents/DesignDocument.h"
#include "documents/DesignViewSwitch.h"
#include "platform/designview/DesignViewControl.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <memory>

#include <sys/stat.h>

using namespace Dalvex;

namespace {

// A document window reduced to what the switch uses.
class FakeDocument : public DesignDocument
{
public:
    // The view is not owned here. The suite's shared view outlives every fake built over it.
    explicit FakeDocument(DesignViewControl *view) : m_view(view) {}

    // Tests set these public fields before a switch and read them afterwards. Each one stands for
    // a piece of window state that the switch reads or writes through the overrides below.
    QString file;
    bool untitled = false;
    QString text;
    TextCodec::Encoding textEncoding = TextCodec::Encoding::Utf8;
    bool isChanged = false;
    bool isDChanged = false;
    // 0 means the source view and 1 the design view, as the tests check after each tabMain_Click.
    int mode = 0;
    bool initialized = false;
    bool mark = false;
    // Starts on the source tab. The helpers set it to the clicked tab before calling
    // tabMain_Click, and a refused switch is expected to put it back to 1.
    int tab = 1;
    bool locked = false;
    // Counts calls rather than holding a flag, so a test can check that the buttons were enabled
    // at least once.
    int htmlButtonsEnabled = 0;
    // Names passed to execCommand, in the order they were run.
    QStringList commands;
    // Log of showViews and formActivate calls. showViews(true, false), for example, logs "views
    // 10".
    QStringList steps;

    QString filename() const override { return file; }
    bool isUntitled() const override { return untitled; }
    QString sourceText() const override { return text; }
    // Routes through sourceChanged as a typed edit would, so text the switch takes back from the
    // design view also marks the document changed and sets the caption mark.
    void setSourceText(const QString &t) override
    {
        text = t;
        sourceChanged();
    }
    QString selectedText() const override { return QString(); }
    void setSelectedText(const QString &) override {}
    TextCodec::Encoding encoding() const override { return textEncoding; }
    bool changed() const override { return isChanged; }
    void setChanged(bool c) override { isChanged = c; }
    bool dChanged() const override { return isDChanged; }
    void setDChanged(bool c) override { isDChanged = c; }
    int viewMode() const override { return mode; }
    void setViewMode(int m) override { mode = m; }
    bool designInitialized() const override { return initialized; }
    void setDesignInitialized(bool i) override { initialized = i; }
    void setCaptionMark(bool c) override { mark = c; }
    DesignViewControl *designView() const override { return m_view; }
    void showViews(bool source, bool design) override
    {
        steps << QStringLiteral("views %1%2").arg(int(source)).arg(int(design));
    }
    void focusSourceView() override {}
    void focusDesignView() override {}
    void selectViewTab(int t) override { tab = t; }
    void lockWindowUpdate(bool l) override { locked = l; }
    void updateViewModeMenus() override {}
    // Sets both the changed flag and the caption mark. This is why tests that take nothing back
    // expect both to stay false.
    void sourceChanged() override
    {
        isChanged = true;
        mark = true;
    }
    void formResize() override {}
    void formActivate() override { steps << QStringLiteral("activate"); }
    void enableAllHtmlButtons() override { ++htmlButtonsEnabled; }
    // Only records the name. Every command answers with an empty string.
    QString execCommand(const QString &name) override
    {
        commands << name;
        return QString();
    }

private:
    DesignViewControl *m_view;
};

// Fixture with one web view for all tests and a fresh document and switch for each test.
class DesignViewSwitchTest : public testing::Test
{
protected:
    // Created once for the suite. The view is given a size and shown so that clicks at fixed
    // points and keyboard focus reach its page.
    static void SetUpTestSuite()
    {
        s_view = DesignViewControl::create();
        s_view->resize(640, 480);
        s_view->show();
    }
    // Runs after the last test, so every test in between switches into the same view and whatever
    // page it holds.
    static void TearDownTestSuite()
    {
        delete s_view;
        s_view = nullptr;
    }
    // The document is made first because the switch keeps a reference to it. The members are
    // declared doc then viewSwitch, so the switch is destroyed first and never outlives that
    // document.
    void SetUp() override
    {
        doc = std::make_unique<FakeDocument>(s_view);
        viewSwitch = std::make_unique<DesignViewSwitch>(*doc);
    }
    // A saved page in the test's home, shown in the source view.
    void openPage(const QByteArray &bytes, const QString &name = QStringLiteral("site/index.php"))
    {
        // Stores the path TestSupport gives back, so later checks can find the ".tmp" copy beside
        // it.
        doc->file = TestSupport::writeFile(name, bytes);
        // Encoding and text both come from TextCodec::decode of the same bytes, so the fake holds
        // what opening the file would have given.
        doc->textEncoding = TextCodec::decode(bytes).encoding;
        doc->text = TextCodec::decode(bytes).text;
    }
    // Sets the tab before the click because the switch reads the document's tab. The test waits
    // for the page load only when the switch reached mode 1; a refused switch leaves mode 0 and
    // returns at once.
    void toDesign()
    {
        doc->tab = 2;
        viewSwitch->tabMain_Click(2);
        if (doc->mode == 1) {
            ASSERT_TRUE(s_view->waitForDocumentComplete(TestSupport::kProgramCeilingMs));
        }
    }
    void toSource()
    {
        doc->tab = 1;
        viewSwitch->tabMain_Click(1);
    }
    // Puts the caret at the start of the text in the element that the CSS selector finds. The keys
    // then go to the focus proxy, the widget inside QWebEngineView that takes keyboard input.
    void typeIntoDesign(const QString &css, const QString &keys)
    {
        ASSERT_TRUE(DesignViewTyping::focusAndSelect(*s_view, DesignViewTyping::startOfText(css)));
        QTest::keyClicks(s_view->view()->focusProxy(), keys);
    }

    static DesignViewControl *s_view;
    std::unique_ptr<FakeDocument> doc;
    std::unique_ptr<DesignViewSwitch> viewSwitch;
};

DesignViewControl *DesignViewSwitchTest::s_view = nullptr;

// CRLF line ends and PHP blocks in the prologue, the title and inside #p let tests check that
// server blocks and line ends survive a round trip through the design view.
const QByteArray kPhpPage
    = "<?php $title = 'T'; ?>\r\n<!DOCTYPE html>\r\n<html><head><title><?= $title ?></title></head>\r\n"
      "<body><p id=\"p\">Hello <?php echo $name; ?></p>\r\n</body></html>\r\n";

} // namespace

// Expects the copy to hold the page's bytes unchanged and to be the document loaded in the view.
// Loading must not set the design-changed flag.
TEST_F(DesignViewSwitchTest, SwitchWritesTheDesignFileAndLoadsIt)
{
    openPage(kPhpPage);
    toDesign();
    EXPECT_EQ(doc->mode, 1);
    EXPECT_FALSE(viewSwitch->designSwitchFailed());
    EXPECT_EQ(TestSupport::readFile(doc->file + QStringLiteral(".tmp")), kPhpPage);
    EXPECT_TRUE(doc->initialized);
    EXPECT_EQ(s_view->CurrentDocumentPath(), doc->file + QStringLiteral(".tmp"));
    EXPECT_FALSE(doc->isDChanged);
}

// The working file copies the person's page: no one else may read it, from
// the moment it is made, whatever the page allows and the umask lets through.
TEST_F(DesignViewSwitchTest, TheDesignFileIsNeverMoreReadableThanThePage)
{
    // With umask 022, a copy made with default permissions would come out 0644, which is more than
    // a 0600 or 0640 page allows. Each mode uses its own folder so that copies from earlier rounds
    // cannot interfere.
    const mode_t oldMask = ::umask(022);
    for (const mode_t pageMode : {mode_t(0600), mode_t(0640), mode_t(0644)}) {
        SCOPED_TRACE(QString::number(pageMode, 8).toStdString());
        openPage(kPhpPage, QStringLiteral("site-%1/index.php").arg(pageMode, 0, 8));
        ASSERT_EQ(::chmod(QFile::encodeName(doc->file).constData(), pageMode), 0);
        toDesign();
        ASSERT_EQ(doc->mode, 1);
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(doc->file + QStringLiteral(".tmp")).constData(), &status), 0);
        // Keeps only the permission bits the copy has and the page lacks. For example, a 0640 page
        // with a 0644 copy leaves 0004 and fails.
        EXPECT_EQ(status.st_mode & ~pageMode & 0777, mode_t(0))
            << "the design file has mode " << QString::number(status.st_mode & 0777, 8).toStdString();
        // Returns to the source view so that the next round's toDesign is a fresh switch.
        toSource();
    }
    ::umask(oldMask);
}

// A visit with no edit is expected to return to mode 0 with the text unchanged and unmarked, the
// HTML buttons enabled again and window updates unlocked.
TEST_F(DesignViewSwitchTest, AnUneditedVisitLeavesTheSourceAlone)
{
    openPage(kPhpPage);
    toDesign();
    toSource();
    EXPECT_EQ(doc->mode, 0);
    EXPECT_EQ(doc->text, QString::fromUtf8(kPhpPage));
    EXPECT_FALSE(doc->isChanged);
    EXPECT_GE(doc->htmlButtonsEnabled, 1);
    EXPECT_FALSE(doc->locked);
}

// Types "Oh " at the start of #p. The text that comes back must equal the page with only that
// insertion, PHP blocks and CRLFs included.
TEST_F(DesignViewSwitchTest, ADesignEditComesBackWithEveryServerBlock)
{
    openPage(kPhpPage);
    toDesign();
    typeIntoDesign(QStringLiteral("#p"), QStringLiteral("Oh "));
    EXPECT_TRUE(doc->isDChanged);
    EXPECT_TRUE(doc->mark);
    toSource();
    EXPECT_TRUE(doc->text.contains(QStringLiteral("<p id=\"p\">Oh Hello <?php echo $name; ?></p>")))
        << doc->text.toStdString();
    // Everything else is the page as it was, line ends included.
    QString expected = QString::fromUtf8(kPhpPage);
    expected.replace(QStringLiteral("<p id=\"p\">Hello"), QStringLiteral("<p id=\"p\">Oh Hello"));
    EXPECT_EQ(doc->text, expected);
    EXPECT_TRUE(doc->isChanged);
}

// UpdateText, called while still in design mode, takes the typed words into the source. It leaves
// the mode at 1 and keeps the design-changed flag set for later edits.
TEST_F(DesignViewSwitchTest, UpdateTextBringsKeysTypedJustBeforeIntoTheSource)
{
    openPage(kPhpPage);
    toDesign();
    typeIntoDesign(QStringLiteral("#p"), QStringLiteral("Now "));
    viewSwitch->UpdateText(); // as a save or command right after the keys would
    EXPECT_TRUE(doc->text.contains(QStringLiteral("Now Hello <?php echo $name; ?>"))) << doc->text.toStdString();
    EXPECT_EQ(doc->mode, 1);
    EXPECT_TRUE(doc->isDChanged);
}

// A click only moves the caret: the document stays unmarked, and coming
// back to the source changes nothing.
TEST_F(DesignViewSwitchTest, AClickThatChangesNothingLeavesTheDocumentUnmarked)
{
    // A click at (40,12) on the page only moves the caret. The MouseDown spy confirms that the
    // click reached the view before the flags are checked.
    openPage(kPhpPage);
    toDesign();
    s_view->SetFocus();
    QWidget *input = s_view->view()->focusProxy();
    ASSERT_NE(input, nullptr);
    QSignalSpy downs(s_view, &DesignViewControl::MouseDown);
    QTest::mouseClick(input, Qt::LeftButton, Qt::NoModifier, QPoint(40, 12));
    ASSERT_EQ(downs.count(), 1);
    ASSERT_TRUE(s_view->Refresh()); // the page has taken the click in
    EXPECT_FALSE(doc->isDChanged);
    EXPECT_FALSE(doc->mark);
    EXPECT_FALSE(doc->isChanged);
    toSource();
    EXPECT_EQ(doc->text, QString::fromUtf8(kPhpPage));
    EXPECT_FALSE(doc->isChanged);
    EXPECT_FALSE(doc->mark);
}

// With the design-changed flag clear, UpdateText is expected to leave a hand-set source alone and
// not mark the document.
TEST_F(DesignViewSwitchTest, UpdateTextWithoutADesignChangeDoesNothing)
{
    openPage(kPhpPage);
    toDesign();
    doc->text = QStringLiteral("untouched");
    viewSwitch->UpdateText();
    EXPECT_EQ(doc->text, QStringLiteral("untouched"));
    EXPECT_FALSE(doc->isChanged);
}

// Each round simulates a save and reloads the design view. The second word is typed at the start
// of #p, ahead of the first, so the saved page reads "Two One Hello".
TEST_F(DesignViewSwitchTest, EditSaveEditSaveKeepsBothEdits)
{
    openPage(kPhpPage);
    toDesign();
    for (const QString &word : {QStringLiteral("One "), QStringLiteral("Two ")}) {
        typeIntoDesign(QStringLiteral("#p"), word);
        viewSwitch->UpdateText();
        // The save writes the source and clears the flags, then the design
        // view shows what was saved.
        TestSupport::writeFile(doc->file, TextCodec::encode(doc->text, doc->textEncoding));
        // The flags are cleared as a save would, so the next round's edit must set them again.
        doc->isChanged = doc->isDChanged = false;
        ASSERT_TRUE(viewSwitch->ReloadAfterSave());
        ASSERT_TRUE(s_view->waitForDocumentComplete(TestSupport::kProgramCeilingMs));
    }
    const QString saved = TextCodec::decodeText(TestSupport::readFile(doc->file));
    EXPECT_TRUE(saved.contains(QStringLiteral("Two One Hello <?php echo $name; ?>"))) << saved.toStdString();
}

// An untitled document is expected to show kUntitledMessage, answered OK. The document must stay
// on the source tab in mode 0 and be reactivated.
TEST_F(DesignViewSwitchTest, UntitledDocumentsCannotSwitch)
{
    doc->untitled = true;
    doc->isDChanged = true;
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), DesignViewSwitch::kUntitledMessage);
    toDesign();
    EXPECT_EQ(doc->mode, 0);
    EXPECT_EQ(doc->tab, 1);
    EXPECT_TRUE(viewSwitch->designSwitchFailed());
    // Nothing came back from a design view that never held the page: the
    // document is not marked changed by the refused visit.
    EXPECT_FALSE(doc->isChanged);
    EXPECT_FALSE(doc->mark);
    EXPECT_TRUE(doc->isDChanged); // kept
    EXPECT_TRUE(doc->steps.contains(QStringLiteral("activate")));
    EXPECT_FALSE(doc->locked);
}

// The switch is expected to be refused with kCantCreateMessage and to leave no ".tmp" copy. Going
// back to the source must leave the text that was set by hand.
TEST_F(DesignViewSwitchTest, AnUnwritableFolderRefusesTheSwitch)
{
    openPage(kPhpPage, QStringLiteral("locked/index.php"));
    // LockedFolder makes the page's folder unwritable while it lives. Where that cannot be done
    // the test is skipped.
    TestSupport::LockedFolder lock(TestSupport::path(QStringLiteral("locked")));
    if (!lock.locked())
        GTEST_SKIP() << "no way to lock a folder here";
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), DesignViewSwitch::kCantCreateMessage);
    toDesign();
    EXPECT_EQ(doc->mode, 0);
    EXPECT_TRUE(viewSwitch->designSwitchFailed());
    EXPECT_FALSE(QFile::exists(doc->file + QStringLiteral(".tmp")));
    doc->text = QStringLiteral("kept");
    toSource();
    EXPECT_EQ(doc->text, QStringLiteral("kept"));
}

// The PHP block stands where a tag name belongs. The switch is expected to refuse with
// kCantLoadMessage and keep the source text exactly as it was.
TEST_F(DesignViewSwitchTest, ABlockThatCannotBeKeptRefusesTheSwitch)
{
    openPage("<html><body><<?php echo $tag ?>>x</p></body></html>");
    const QString original = doc->text;
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), DesignViewSwitch::kCantLoadMessage);
    toDesign();
    EXPECT_EQ(doc->mode, 0);
    EXPECT_TRUE(viewSwitch->designSwitchFailed());
    EXPECT_EQ(doc->text, original);
}

// The first page is detected as Windows-1252, and its copy must keep those exact bytes rather than
// UTF-8. The second page is compared through QString::fromUtf8 after an edit, so its characters
// must come back as they were.
TEST_F(DesignViewSwitchTest, TheDesignFileKeepsTheDocumentsEncoding)
{
    const QByteArray latin = "<html><body><p id=\"p\">caf\xe9</p></body></html>";
    openPage(latin, QStringLiteral("latin.html"));
    ASSERT_EQ(doc->textEncoding, TextCodec::Encoding::Windows1252);
    toDesign();
    EXPECT_EQ(TestSupport::readFile(doc->file + QStringLiteral(".tmp")), latin);
    openPage("<html><body><p id=\"p\">\xce\xb1\xce\xb2 \xe6\xbc\xa2 \xf0\x9f\x98\x80</p></body></html>",
             QStringLiteral("utf.html"));
    toDesign();
    typeIntoDesign(QStringLiteral("#p"), QStringLiteral("x"));
    toSource();
    EXPECT_TRUE(doc->text.contains(QString::fromUtf8("x\xce\xb1\xce\xb2 \xe6\xbc\xa2 \xf0\x9f\x98\x80")))
        << doc->text.toStdString();
}

// A Windows-1252 document may hold text the encoding cannot write (typed in
// the source view; the save asks about it), or bytes that happen to read as
// UTF-8: an edit in the design view gives back every character as it was.
TEST_F(DesignViewSwitchTest, AnEditInTheDesignViewKeepsWhatTheDocumentsEncodingCannotWrite)
{
    // Each case replaces the text after opening. The source then differs from the file on disk,
    // while the document's encoding stays Windows-1252.
    struct Case {
        const char *name;
        QString kept;
    };
    const Case cases[] = {
        {"a character outside Windows-1252", QString::fromUtf8("æ¼¢å­ â¬ cafÃ©")},
        {"Windows-1252 text whose bytes read as UTF-8", QString::fromUtf8("ÃÂ© cafÃ©")},
    };
    // Every case opens the same page again, so each starts from a fresh file and encoding.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openPage("<html><body><p id=\"p\">caf\xe9</p></body></html>", QStringLiteral("latin.html"));
        ASSERT_EQ(doc->textEncoding, TextCodec::Encoding::Windows1252);
        doc->text = QStringLiteral("<html><body><p id=\"p\">") + c.kept + QStringLiteral("</p></body></html>");
        toDesign();
        ASSERT_EQ(doc->mode, 1);
        typeIntoDesign(QStringLiteral("#p"), QStringLiteral("x"));
        toSource();
        EXPECT_TRUE(doc->text.contains(QStringLiteral("x") + c.kept)) << doc->text.toStdString();
        EXPECT_EQ(doc->textEncoding, TextCodec::Encoding::Windows1252);
    }
}

// A page whose file name is not UTF-8 shows in the design view, and its edits
// come back.
TEST_F(DesignViewSwitchTest, APageWhoseNameIsNotUtf8ShowsInTheDesignView)
{
    // The file name is given as raw bytes. An empty path means the file could not be made, and the
    // test stops.
    doc->file = NativeNames::writeFile("caf\xe9.html", "<html><body><p id=\"p\">text</p></body></html>");
    ASSERT_FALSE(doc->file.isEmpty());
    doc->text = QStringLiteral("<html><body><p id=\"p\">text</p></body></html>");
    toDesign();
    ASSERT_EQ(doc->mode, 1);
    typeIntoDesign(QStringLiteral("#p"), QStringLiteral("x"));
    toSource();
    EXPECT_TRUE(doc->text.contains(QStringLiteral("xtext"))) << doc->text.toStdString();
}

// Buttons 1 and 3 both show the file in a browser, and button 2 saves. The check includes the
// order of the calls.
TEST_F(DesignViewSwitchTest, PreviewButtonsRunTheirCommands)
{
    viewSwitch->tbMain_ButtonClick(1);
    viewSwitch->tbMain_ButtonClick(2);
    viewSwitch->tbMain_ButtonClick(3);
    EXPECT_EQ(doc->commands, (QStringList{QStringLiteral("show_file_in_browser"), QStringLiteral("save_document"),
                                          QStringLiteral("show_file_in_browser")}));
}

// A script selects the contents of #p and Bold is applied. DHUndo must then remove the <b> and
// DHRedo bring it back; a missing DocumentHTML counts as no <b>.
TEST_F(DesignViewSwitchTest, UndoAndRedoReachTheDesignView)
{
    openPage(kPhpPage);
    toDesign();
    s_view->evaluate(QStringLiteral(
        "(function(){ const r = document.createRange(); r.selectNodeContents(document.getElementById('p'));"
        " getSelection().removeAllRanges(); getSelection().addRange(r); })()"));
    s_view->Refresh();
    s_view->ExecCommand(DesignCmd::Bold, DesignCmd::DontPromptUser);
    EXPECT_TRUE(viewSwitch->DHUndo());
    EXPECT_FALSE(s_view->DocumentHTML().value_or(QString()).contains(QStringLiteral("<b>")));
    EXPECT_TRUE(viewSwitch->DHRedo());
    EXPECT_TRUE(s_view->DocumentHTML().value_or(QString()).contains(QStringLiteral("<b>")));
}

// Words typed in the design view and taken into the source (as an autosave
// tick takes them), then undone: the source gets back the text the page was
// loaded from, and the document is unmarked where that was the saved text.
TEST_F(DesignViewSwitchTest, UndoingEveryEditGivesTheSourceBackTheTextThePageWasLoadedFrom)
{
    // Runs twice: once with the document unmarked before the visit and once already marked. After
    // undo, the flags must return to that state before the visit, not simply be cleared.
    for (const bool changedBefore : {false, true}) {
        SCOPED_TRACE(changedBefore ? "the source changed before the visit" : "the saved text");
        openPage(kPhpPage);
        doc->isChanged = doc->mark = changedBefore;
        toDesign();
        typeIntoDesign(QStringLiteral("#p"), QStringLiteral("Oh "));
        viewSwitch->UpdateText();
        ASSERT_TRUE(doc->text.contains(QStringLiteral("Oh Hello"))) << doc->text.toStdString();
        ASSERT_TRUE(doc->isChanged && doc->isDChanged && doc->mark);
        QSignalSpy unedited(s_view, &DesignViewControl::UneditedAgain);
        ASSERT_TRUE(viewSwitch->DHUndo());
        // The page's writing is read (the page pushes it late where it does
        // not show, as here).
        ASSERT_TRUE(s_view->EngineHTML().has_value());
        // count() covers a signal that arrived before wait() is called. Otherwise the test waits
        // for it up to the time limit.
        ASSERT_TRUE(unedited.count() > 0 || unedited.wait(TestSupport::kProgramCeilingMs));
        EXPECT_EQ(doc->text, QString::fromUtf8(kPhpPage));
        EXPECT_FALSE(doc->isDChanged);
        EXPECT_EQ(doc->isChanged, changedBefore);
        EXPECT_EQ(doc->mark, changedBefore);
        toSource();
        EXPECT_EQ(doc->text, QString::fromUtf8(kPhpPage));
    }
}

// Runs a second window with its own view, document and switch. The first document's flags are
// cleared after its load, so a load or key event sent to the wrong window would show up as a set
// flag there.
TEST_F(DesignViewSwitchTest, EventsActOnTheWindowWhoseViewRaisedThem)
{
    // A second window whose design view loads while the first one is active.
    const std::unique_ptr<DesignViewControl> madeOther(DesignViewControl::create());
    DesignViewControl &otherView = *madeOther;
    otherView.resize(320, 240);
    otherView.show();
    FakeDocument other(&otherView);
    DesignViewSwitch otherSwitch(other);
    openPage(kPhpPage);
    toDesign(); // the active window shows its own page, unedited
    doc->initialized = false;
    doc->isDChanged = doc->mark = false;
    other.file = TestSupport::writeFile(QStringLiteral("other/page.html"),
                                        "<html><body><p id=\"p\">o</p></body></html>");
    other.text = QStringLiteral("<html><body><p id=\"p\">o</p></body></html>");
    other.tab = 2;
    otherSwitch.tabMain_Click(2);
    ASSERT_TRUE(otherView.waitForDocumentComplete(TestSupport::kProgramCeilingMs));
    EXPECT_TRUE(other.initialized);
    EXPECT_FALSE(doc->initialized);
    // A key typed into the other view must mark only the other document as design-changed.
    QTest::keyClick(otherView.view()->focusProxy(), Qt::Key_X);
    EXPECT_TRUE(other.isDChanged);
    EXPECT_FALSE(doc->isDChanged);
    EXPECT_FALSE(doc->mark);
}
