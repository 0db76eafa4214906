// A web page in the running editor: the "Design" tab, edits in the design
// view and the HTML toolbar, the way back to the source, saving.
#include "DesignViewFixture.h"

#include "core/AppState.h"
#include "core/Startup.h"
#include "mainwindow/EditorStartup.h"

#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

#include <functional>

using namespace Dalvex;

TEST_F(DesignViewWiring, TheDesignTabShowsThePageAndTheToolbarBoldsIt)
{
    frmDoc *document = open(file(QStringLiteral("shop.php"), kPage));
    ASSERT_NE(document, nullptr);
    document->Form_Activate();
    EXPECT_TRUE(document->tabMain()->isVisibleTo(document));
    EXPECT_TRUE(main->htmlBandVisible());
    QToolBar *band = main->findChild<QToolBar *>(QStringLiteral("HTMLToolbar"));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band, main->htmlToolbar()->tbMain());
    EXPECT_EQ(document->dhEdit(), nullptr); // made on demand

    toDesign(document);
    EXPECT_TRUE(document->dhEdit()->isVisibleTo(document));
    EXPECT_FALSE(document->rt()->isVisibleTo(document));
    EXPECT_TRUE(document->DHTMLEditInitialized);
    EXPECT_EQ(TestSupport::readFile(document->Filename + QStringLiteral(".tmp")), kPage);
    EXPECT_TRUE(document->wroteDesignCopy());

    DesignViewControl *view = designView(document);
    selectContents(view, QStringLiteral("#q"));
    QApplication::processEvents();
    // The display change of the active document enables the buttons.
    ASSERT_TRUE(htmlButton("Bold")->isEnabled());
    htmlButton("Bold")->trigger();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return document->DChanged; }));
    EXPECT_TRUE(htmlButton("Bold")->isChecked());
    EXPECT_EQ(tabText(document), QStringLiteral("shop.php *"));

    toSource(document);
    const QString source = document->rt()->Text();
    EXPECT_TRUE(source.contains(QStringLiteral("<b>plain words</b>"))) << source.toStdString();
    expectEveryBlock(source);
    EXPECT_FALSE(source.contains(QStringLiteral("contenteditable"), Qt::CaseInsensitive));
    EXPECT_TRUE(document->Changed);
    EXPECT_TRUE(document->rt()->isVisibleTo(document));
    EXPECT_FALSE(document->dhEdit()->isVisibleTo(document));
    // Back in the source view the toolbar wraps tags again.
    EXPECT_TRUE(htmlButton("Italic")->isEnabled());
    EXPECT_FALSE(htmlButton("Bold")->isChecked());
}

TEST_F(DesignViewWiring, AVisitWithoutAnEditKeepsEveryByte)
{
    frmDoc *document = open(file(QStringLiteral("shop.php"), kPage));
    const QString before = document->rt()->Text();
    toDesign(document);
    toSource(document);
    EXPECT_EQ(document->rt()->Text(), before);
    EXPECT_FALSE(document->Changed);
}

TEST_F(DesignViewWiring, SavingInTheDesignViewWritesEachEdit)
{
    frmDoc *document = open(file(QStringLiteral("shop.php"), kPage));
    toDesign(document);
    DesignViewControl *view = designView(document);
    typeInto(view, QStringLiteral("#p"), QStringLiteral("One "));
    EXPECT_EQ(main->ExecM(QStringLiteral("&Save Document")), QString());
    QString saved = TextCodec::decodeText(TestSupport::readFile(document->Filename));
    EXPECT_TRUE(saved.contains(QStringLiteral("One Hello <?php echo $name; ?>"))) << saved.toStdString();
    EXPECT_EQ(document->ViewMode, 1);
    EXPECT_FALSE(document->Changed);
    EXPECT_EQ(tabText(document), QStringLiteral("shop.php"));
    // The design view shows what was saved, so the next edit keeps the first.
    ASSERT_TRUE(view->waitForDocumentComplete(TestSupport::kProgramCeilingMs));
    typeInto(view, QStringLiteral("#p"), QStringLiteral("Two "));
    EXPECT_EQ(main->ExecM(QStringLiteral("&Save Document")), QString());
    saved = TextCodec::decodeText(TestSupport::readFile(document->Filename));
    EXPECT_TRUE(saved.contains(QStringLiteral("Two One Hello <?php echo $name; ?>"))) << saved.toStdString();
    expectEveryBlock(saved);
    EXPECT_FALSE(QString(saved).remove(QStringLiteral("\r\n")).contains(QLatin1Char('\n'))); // still CR LF
}

// In the design view each autosave tick brings the page's text over; a tick
// after which the text is the same as in the last copy writes nothing.
TEST_F(DesignViewWiring, AutosaveWritesADesignEditOnceAndTheNextEditAgain)
{
    frmDoc *document = open(file(QStringLiteral("shop.php"), kPage));
    toDesign(document);
    DesignViewControl *view = designView(document);
    typeInto(view, QStringLiteral("#p"), QStringLiteral("One "));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return document->DChanged; }));
    const QString copy = document->Filename + QStringLiteral(".auto");
    int ticks = 0;
    QObject::connect(&main->timAutosave(), &QTimer::timeout, main, [&ticks] { ++ticks; });
    main->timAutosave().setInterval(20);
    main->timAutosave().start();
    auto copied = [&copy](const char *words) {
        return TestSupport::waitUntil(
            [&] { return TextCodec::decodeText(TestSupport::readFile(copy)).contains(QString::fromLatin1(words)); },
            TestSupport::kProgramCeilingMs);
    };
    ASSERT_TRUE(copied("One Hello <?php echo $name; ?>"));
    expectEveryBlock(TextCodec::decodeText(TestSupport::readFile(copy)));

    // The design view still counts as changed; its text is the copy's.
    {
        QFile out(copy);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write("not written again");
    }
    const int until = ticks + 3;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ticks >= until; }, TestSupport::kProgramCeilingMs));
    EXPECT_TRUE(document->DChanged);
    EXPECT_EQ(TestSupport::readFile(copy), QByteArray("not written again"));

    typeInto(view, QStringLiteral("#p"), QStringLiteral("Two "));
    EXPECT_TRUE(copied("Two One Hello <?php echo $name; ?>"));
    main->timAutosave().stop();
    document->DChanged = false;
}

TEST_F(DesignViewWiring, EditCommandsRunInTheDesignView)
{
    frmDoc *document = open(file(QStringLiteral("shop.php"), kPage));
    toDesign(document);
    selectContents(designView(document), QStringLiteral("#q"));
    EXPECT_EQ(main->ExecM(QStringLiteral("&Delete")), QString());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return document->DChanged; }));
    toSource(document);
    const QString source = document->rt()->Text();
    EXPECT_FALSE(source.contains(QStringLiteral("plain words"))) << source.toStdString();
    expectEveryBlock(source);
}

TEST_F(DesignViewWiring, SaveAndPreviewSavesTheDesignViewsState)
{
    frmDoc *document = open(file(QStringLiteral("page.html"), "<html><body><p id=\"p\">text</p></body></html>"));
    toDesign(document);
    typeInto(designView(document), QStringLiteral("#p"), QStringLiteral("new "));
    QAction *saveAndPreview = nullptr;
    for (QAction *button : document->tbMain()->actions()) {
        if (button->data().toInt() == 3)
            saveAndPreview = button;
    }
    ASSERT_NE(saveAndPreview, nullptr);
    saveAndPreview->trigger();
    const QString saved = TextCodec::decodeText(TestSupport::readFile(document->Filename));
    EXPECT_TRUE(saved.contains(QStringLiteral("new text"))) << saved.toStdString();
    EXPECT_FALSE(document->Changed);
}

TEST_F(DesignViewWiring, TheHtmlToolbarWrapsTheSourceSelection)
{
    frmDoc *document = open(file(QStringLiteral("page.html"), "<p>one two</p>\r\n"));
    document->rt_GotFocus(); // a web page's source view enables the buttons
    struct Case {
        const char *key;
        const char *expected;
    } cases[] = {
        {"Bold", "<p>one <b>two</b></p>\r\n"},
        {"Center", "<p>one <p align=\"center\"><b>two</b></p></p>\r\n"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(htmlButton(c.key)->isEnabled()) << c.key;
        // "two" and whatever wraps it already
        const QString text = document->rt()->Text();
        const int start = int(text.indexOf(QLatin1String("two")));
        const int from = int(text.lastIndexOf(QLatin1String("one ")) + 4);
        const int to = int(text.indexOf(QLatin1String("</p>"), start));
        ASSERT_TRUE(document->rt()->SetSelection(0, from, 0, to));
        htmlButton(c.key)->trigger();
        EXPECT_EQ(document->rt()->Text(), QString::fromLatin1(c.expected)) << c.key;
    }
    EXPECT_TRUE(document->DChanged);
    EXPECT_EQ(tabText(document), QStringLiteral("page.html *"));
    EXPECT_EQ(document->ViewMode, 0);
    EXPECT_EQ(document->dhEdit(), nullptr); // no design view was needed
}

TEST_F(DesignViewWiring, AnUntitledPageStaysInTheSourceView)
{
    frmDoc *document = CreateNewDocument(main, QStringLiteral("html"));
    ASSERT_NE(document, nullptr);
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("You should save this document before trying the design view"));
    document->tabMain()->setCurrentIndex(1);
    EXPECT_EQ(document->ViewMode, 0);
    EXPECT_EQ(document->tabMain()->currentIndex(), 0);
    EXPECT_TRUE(document->rt()->isVisibleTo(document));
    EXPECT_TRUE(document->widget()->updatesEnabled()); // repainting again
}

TEST_F(DesignViewWiring, ClosingTheWindowRemovesTheDesignFile)
{
    frmDoc *document = open(file(QStringLiteral("page.html"), "<html><body><p>x</p></body></html>"));
    toDesign(document);
    const QString designFile = document->Filename + QStringLiteral(".tmp");
    EXPECT_TRUE(QFile::exists(designFile));
    document->close();
    QApplication::processEvents();
    EXPECT_FALSE(QFile::exists(designFile));
}

// The editor as the program starts it: the command line's page, the design
// view, a keystroke and Ctrl+S's command.
TEST(DesignViewInEditor, TheStartedEditorEditsAPageInTheDesignView)
{
    const QString path = TestSupport::writeFile(QStringLiteral("site/shop.php"), kPage);
    EditorStartup startup;
    ASSERT_EQ(Main(QStringLiteral("\"") + path + QStringLiteral("\""), startup), StartOutcome::Running);
    QPointer<frmMain> main = startup.mainWindow();
    ASSERT_TRUE(main);
    auto *document = qobject_cast<frmDoc *>(main->activeChild());
    ASSERT_NE(document, nullptr);
    EXPECT_GT(main->htmlToolbar()->FontSizeCombo()->count(), 0); // Inithtml ran

    document->tabMain()->setCurrentIndex(1);
    DesignViewControl *view = designView(document);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->waitForDocumentComplete(TestSupport::kProgramCeilingMs));
    typeInto(view, QStringLiteral("#q"), QStringLiteral("Some "));
    EXPECT_EQ(main->ExecM(QStringLiteral("&Save Document")), QString());
    const QString saved = TextCodec::decodeText(TestSupport::readFile(path));
    EXPECT_TRUE(saved.contains(QStringLiteral("Some plain words"))) << saved.toStdString();
    expectEveryBlock(saved);

    document->tabMain()->setCurrentIndex(0);
    EXPECT_TRUE(document->rt()->Text().contains(QStringLiteral("Some plain words")));

    main->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.isNull());
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".tmp")));
}

// The source gets the typed words and nothing else: quotes, line ends, the
// rows of the loop without an added tbody, all as the file had them.
TEST_F(DesignViewWiring, ADesignEditChangesOnlyItsOwnBytesOfTheFile)
{
    frmDoc *document = open(file(QStringLiteral("shop.php"), kPage));
    toDesign(document);
    typeInto(designView(document), QStringLiteral("#q"), QStringLiteral("Some "));
    toSource(document);
    QByteArray expected = kPage;
    expected.replace("<p id=\"q\">plain words", "<p id=\"q\">Some plain words");
    EXPECT_EQ(document->rt()->Text(), QString::fromUtf8(expected));
    EXPECT_TRUE(document->Changed);
}

// Text the engine moved out of a table cannot be matched with its place in
// the file: the file keeps its own text there, and the status bar says so.
TEST_F(DesignViewWiring, AChangeThatCannotBePlacedIsReportedAndTheFileKept)
{
    const QByteArray page = "<html><body>\n<table><?php if ($a): ?>stray<tr><td>x</td></tr><?php endif; ?></table>\n"
                            "<p id=\"p\">fine</p>\n</body></html>\n";
    frmDoc *document = open(file(QStringLiteral("stray.php"), page));
    toDesign(document);
    DesignViewControl *view = designView(document);
    // the engine put the stray text in front of the table: type there
    view->evaluate(
        QStringLiteral("(function(){ const w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);"
                       " let n; while ((n = w.nextNode()) && !n.data.includes('stray')) {}"
                       " const r = document.createRange(); r.setStart(n, n.data.indexOf('stray')); r.collapse(true);"
                       " getSelection().removeAllRanges(); getSelection().addRange(r);"
                       " document.execCommand('insertText', false, 'Moved '); })()"));
    typeInto(view, QStringLiteral("#p"), QStringLiteral("Also "));
    toSource(document);
    QByteArray expected = page;
    expected.replace("<p id=\"p\">fine", "<p id=\"p\">Also fine");
    EXPECT_EQ(document->rt()->Text(), QString::fromUtf8(expected));
    const QString status = main->statusPanel(1)->text();
    EXPECT_TRUE(status.startsWith(
        QStringLiteral("Design view: the source was kept where a change would have moved server code: ")))
        << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("Moved"))) << status.toStdString();
}

// A script that sets "ViewMode" changes the view tab as a click on it does:
// the design view's edits come along, and back.
TEST_F(DesignViewWiring, AScriptsViewModeChangesTheViewTabWithTheEdits)
{
    frmDoc *document = open(file(QStringLiteral("shop.php"), kPage));
    toDesign(document);
    typeInto(designView(document), QStringLiteral("#p"), QStringLiteral("Set "));
    ASSERT_TRUE(document->setProperty("ViewMode", 0));
    EXPECT_EQ(document->ViewMode, 0);
    EXPECT_EQ(document->tabMain()->currentIndex(), 0);
    EXPECT_TRUE(document->rt()->isVisibleTo(document));
    const QString source = document->rt()->Text();
    EXPECT_TRUE(source.contains(QStringLiteral("Set Hello <?php echo $name; ?>"))) << source.toStdString();
    EXPECT_TRUE(document->Changed);

    ASSERT_TRUE(document->setProperty("ViewMode", 1));
    ASSERT_TRUE(designView(document)->waitForDocumentComplete(TestSupport::kProgramCeilingMs));
    EXPECT_EQ(document->ViewMode, 1);
    EXPECT_EQ(document->tabMain()->currentIndex(), 1);
    EXPECT_TRUE(document->dhEdit()->isVisibleTo(document));
    EXPECT_EQ(document->property("ViewMode").toInt(), 1);
}

// A screen reader chooses the view tab through its accessible action, which
// arrives over the accessibility bus inside whatever wait of the design view
// runs then (such a wait holds back only the mouse and the keys): the keys
// typed before still come along.
TEST_F(DesignViewWiring, AViewTabChosenThroughItsAccessibleActionDuringAWaitTakesTheEdits)
{
    frmDoc *document = open(file(QStringLiteral("shop.php"), kPage));
    toDesign(document);
    DesignViewControl *view = designView(document);
    typeInto(view, QStringLiteral("#p"), QStringLiteral("Read "));
    QAccessibleInterface *tabs = QAccessible::queryAccessibleInterface(document->tabMain());
    ASSERT_NE(tabs, nullptr);
    QAccessibleInterface *editTab = tabs->child(0);
    ASSERT_NE(editTab, nullptr);
    ASSERT_NE(editTab->actionInterface(), nullptr);
    ASSERT_EQ(editTab->text(QAccessible::Name), QStringLiteral("Edit"));
    bool pressed = false;
    QTimer::singleShot(0, view, [&] {
        ASSERT_TRUE(view->isWaiting());
        editTab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        pressed = true;
    });
    view->Refresh(); // a wait for the page, as the toolbar's refresh after a key has
    ASSERT_TRUE(pressed);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return document->ViewMode == 0; }, TestSupport::kProgramCeilingMs));
    EXPECT_TRUE(document->rt()->isVisibleTo(document));
    const QString source = document->rt()->Text();
    EXPECT_TRUE(source.contains(QStringLiteral("Read Hello <?php echo $name; ?>"))) << source.toStdString();
    EXPECT_TRUE(document->Changed);
}

// A command that comes in while the design view waits for its page (a
// plug-in's or a script's, through ExecM), and an autosave tick that the
// wait lets run, find every word typed before them: they run once the wait
// is over, and what they write holds the words.
TEST_F(DesignViewWiring, ACommandOrAnAutosaveTickDuringAWaitTakesTheWordsTypedBefore)
{
    const struct {
        const char *name;
        std::function<void(frmMain *)> during;
        std::function<QString(const frmDoc *)> written;
    } ways[] = {
        {"save.php", [](frmMain *main) { EXPECT_EQ(main->ExecM(QStringLiteral("&Save Document")), QString()); },
         [](const frmDoc *document) { return document->Filename; }},
        {"tick.php", [](frmMain *main) { ASSERT_TRUE(QMetaObject::invokeMethod(&main->timAutosave(), "timeout")); },
         [](const frmDoc *document) { return document->Filename + QStringLiteral(".auto"); }},
    };
    // The only tick is the one given inside the wait.
    main->timAutosave().stop();
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        frmDoc *document = open(file(QString::fromLatin1(way.name), kPage));
        ASSERT_NE(document, nullptr);
        toDesign(document);
        DesignViewControl *view = designView(document);
        typeInto(view, QStringLiteral("#p"), QStringLiteral("Read "));
        bool ran = false;
        QTimer::singleShot(0, view, [&] {
            ASSERT_TRUE(view->isWaiting());
            way.during(main);
            ran = true;
        });
        view->Refresh(); // a wait for the page, as the toolbar's refresh after a key has
        ASSERT_TRUE(ran);
        const QString path = way.written(document);
        QString text;
        EXPECT_TRUE(TestSupport::waitUntil(
            [&] {
                text = TextCodec::decodeText(TestSupport::readFile(path));
                return text.contains(QStringLiteral("Read Hello <?php echo $name; ?>"));
            },
            TestSupport::kProgramCeilingMs))
            << text.toStdString();
        expectEveryBlock(text);
        EXPECT_TRUE(document->rt()->Text().contains(QStringLiteral("Read Hello")))
            << document->rt()->Text().toStdString();
        document->DChanged = false;
    }
}
