/*
 * Tests the main window's browser child window: its creation by menu commands, its tab in the file
 * strip, the address box and its list, the caption while loading, the toolbar's history keys and
 * the preview of the active document. The BrowserWindow fixture reaches the single browser window
 * through frmBrowser::existing(). Its helpers wait for a load to end, type into the main window's
 * address box, and read the address list, the tab keys and the network band's buttons. Several
 * tests run a local HTTP server and compare its recorded request paths, which proves which
 * navigations really went out. pageRoundTrip comes before the checks that no load was started.
 */
#include "DocumentFixture.h"
#include "HttpTestServer.h"
#include "PageRoundTrip.h"

#include "automation/IConnect.h"
#include "platform/browser/BrowserPages.h"
#include "platform/browser/WebBrowserControl.h"
#include "webdesign/frmBrowser.h"

#include <QAction>
#include <QComboBox>
#include <QTest>
#include <QWebEngineView>
#include <QToolBar>

using namespace Dalvex;

namespace {

class BrowserWindow : public DocumentsTest
{
protected:
    // Null whenever no browser window exists, which the tests use to check creation and closing.
    static frmBrowser *browser() { return frmBrowser::existing(); }
    // Null without a window, so the polling lambdas can run before the window is created.
    static WebBrowserControl *control() { return browser() ? browser()->brwWebBrowser() : nullptr; }

    // The page is shown and its load has ended.
    bool shows(const QString &locationText)
    {
        // True only once the control exists, is not busy and its location text equals the given
        // text exactly; the wait is bounded by kProgramCeilingMs.
        return TestSupport::waitUntil(
            [&] { return control() && !control()->Busy() && control()->LocationText() == locationText; },
            TestSupport::kProgramCeilingMs);
    }

    QString page(const QString &name, const QString &title)
    {
        // Writes an HTML page with the given title and a one-letter body and returns its path.
        return file(name, "<html><head><title>" + title.toUtf8() + "</title></head><body>x</body></html>");
    }

    void typeAddress(const QString &text)
    {
        // Setting the text and pressing Return goes through the same enter handling a user's
        // typing does.
        main->cmbAddress()->setEditText(text);
        QTest::keyClick(main->cmbAddress(), Qt::Key_Return);
    }

    // Entries top to bottom; index 0 is the newest address.
    QStringList addressList() const
    {
        QStringList items;
        for (int i = 0; i < main->cmbAddress()->count(); ++i)
            items << main->cmbAddress()->itemText(i);
        return items;
    }

    // Each tab's data string is the key of its window; the browser's key is "Browser".
    QStringList tabKeys() const
    {
        QStringList keys;
        for (int i = 0; i < main->tbFiles()->count(); ++i)
            keys << main->tbFiles()->tabData(i).toString();
        return keys;
    }

    // isHidden reads the strip's own hidden flag, so the result does not depend on whether its
    // parents are shown.
    bool stripShown() const { return !main->findChild<QWidget *>(QStringLiteral("picFiles"))->isHidden(); }

    // The window is gone only once browser() turns null, so the helper waits for that after close.
    void closeBrowser()
    {
        ASSERT_NE(browser(), nullptr);
        browser()->close();
        ASSERT_TRUE(TestSupport::waitUntil([] { return browser() == nullptr; }));
    }

    // Searches band 2 for the action whose "Key" property matches; null when none does.
    QAction *netButton(const QString &key) const
    {
        for (QAction *button : main->band(2)->actions()) {
            if (button->property("Key").toString() == key)
                return button;
        }
        return nullptr;
    }
};

TEST_F(BrowserWindow, OpensAsTheLeftmostTabAndClosingTheOnlyTabHidesTheStrip)
{
    // Without a document, closing the browser leaves no tabs and hides the strip; with one, the
    // document's tab "key1" stays and so does the strip.
    const struct {
        bool withDocument;
        QStringList tabsAfterClose;
        bool stripAfterClose;
    } cases[] = {{false, {}, false}, {true, {QStringLiteral("key1")}, true}};
    for (const auto &c : cases) {
        if (c.withDocument) {
            ASSERT_NE(open(file(QStringLiteral("notes.txt"))), nullptr);
        }
        // ExecM returns an empty string when the command succeeds.
        EXPECT_EQ(main->ExecM(QStringLiteral("&Browser")), QString());
        ASSERT_NE(browser(), nullptr);
        EXPECT_EQ(Forms::find(QStringLiteral("frmBrowser")), browser());
        EXPECT_TRUE(browser()->isVisible());
        EXPECT_EQ(main->activeChild(), browser());
        // The browser's tab is first even when a document tab already exists.
        ASSERT_EQ(tabKeys().value(0), QStringLiteral("Browser")) << c.withDocument;
        EXPECT_EQ(main->tbFiles()->tabText(0), QStringLiteral("Browser"));
        EXPECT_EQ(main->tbFiles()->currentIndex(), 0);
        EXPECT_EQ(tabKeys().size(), c.withDocument ? 2 : 1);
        EXPECT_TRUE(stripShown());

        closeBrowser();
        EXPECT_EQ(tabKeys(), c.tabsAfterClose) << c.withDocument;
        EXPECT_EQ(stripShown(), c.stripAfterClose) << c.withDocument;
    }
}

TEST_F(BrowserWindow, EveryBrowserMenuCommandCreatesTheWindowOnFirstUse)
{
    // Each pass starts with no browser window; any of these five commands must create it, show it
    // and give it the only tab.
    for (const char *caption : {"&Go Back", "&Go Forward", "&Stop", "&Refresh", "&Browser"}) {
        ASSERT_EQ(browser(), nullptr) << caption;
        EXPECT_EQ(main->ExecM(QString::fromLatin1(caption)), QString()) << caption;
        ASSERT_NE(browser(), nullptr) << caption;
        EXPECT_TRUE(browser()->isVisible()) << caption;
        EXPECT_EQ(tabKeys(), QStringList{QStringLiteral("Browser")}) << caption;
        closeBrowser();
    }
    // Closing every window takes the browser window and its tab too.
    main->ExecM(QStringLiteral("browser"));
    ASSERT_NE(browser(), nullptr);
    main->ExecM(QStringLiteral("Close All Windows"));
    EXPECT_EQ(browser(), nullptr);
    EXPECT_EQ(tabKeys(), QStringList());
    EXPECT_FALSE(stripShown());
}

TEST_F(BrowserWindow, HomeReportsAMissingHomePageAndOtherwiseShowsIt)
{
    // With no home page file, the command returns a message containing "cannot be found" and
    // creates no window.
    const QString failure = main->ExecM(QStringLiteral("&Home"));
    EXPECT_TRUE(failure.contains(QLatin1String("cannot be found"))) << failure.toStdString();
    EXPECT_EQ(browser(), nullptr);

    const QString home = TestSupport::writeFile(BrowserPages::homePage(),
                                                "<html><head><title>Help</title></head></html>");
    EXPECT_EQ(main->ExecM(QStringLiteral("&Home")), QString());
    ASSERT_TRUE(shows(home));
    EXPECT_TRUE(browser()->isVisible());
    // The caption follows the page's title element once it is read.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return browser()->Caption() == QStringLiteral("Help"); },
                                       TestSupport::kProgramCeilingMs))
        << browser()->Caption().toStdString();
    // The window's own home key goes there too.
    ASSERT_TRUE(control()->Navigate(QStringLiteral("about:blank")));
    ASSERT_TRUE(shows(QStringLiteral("about:blank")));
    // The window's own Home action leaves about:blank for the same home page.
    browser()->DoAction(QStringLiteral("Home"));
    EXPECT_TRUE(shows(home));
}

TEST_F(BrowserWindow, EnterInTheAddressBoxNavigatesEvenToTheSamePageAndEscOnlyEmptiesIt)
{
    TestSupport::HttpTestServer server;
    ASSERT_TRUE(server.listening());
    const QString local = page(QStringLiteral("first page.html"), QStringLiteral("First"));
    typeAddress(local);
    ASSERT_TRUE(shows(local));
    // A window opened by typing an address comes up maximised.
    EXPECT_TRUE(browser()->isMaximized());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return browser()->Caption() == QStringLiteral("First"); },
                                       TestSupport::kProgramCeilingMs))
        << browser()->Caption().toStdString();
    // Status panel 1 reads "Done" after the load.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return main->statusText(1) == QStringLiteral("Done"); },
                                       TestSupport::kProgramCeilingMs))
        << main->statusText(1).toStdString();
    EXPECT_EQ(main->cmbAddress()->currentText(), local);

    const QString web = server.url(QStringLiteral("/again.html"));
    typeAddress(web);
    ASSERT_TRUE(shows(web));
    // Entering the address already shown must send a second request, checked by the server's count
    // of 2.
    typeAddress(web);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return server.count(QStringLiteral("/again.html")) == 2; },
                                       TestSupport::kProgramCeilingMs))
        << server.count(QStringLiteral("/again.html"));
    ASSERT_TRUE(shows(web));

    // Esc empties the box; the round trip and the checks after it show that no load started and
    // the location stayed the same.
    main->cmbAddress()->setEditText(QStringLiteral("half typed"));
    QTest::keyClick(main->cmbAddress(), Qt::Key_Escape);
    EXPECT_EQ(main->cmbAddress()->currentText(), QString());
    ASSERT_TRUE(TestSupport::pageRoundTrip(control()->view()->page()));
    EXPECT_FALSE(control()->Busy());
    EXPECT_EQ(control()->LocationText(), web);
    // A page asked for afterwards is the next request the server sees.
    typeAddress(server.url(QStringLiteral("/after.html")));
    ASSERT_TRUE(shows(server.url(QStringLiteral("/after.html"))));
    // The Esc added no request: the next one is the page typed afterwards.
    EXPECT_EQ(server.requests(), (QStringList{QStringLiteral("/again.html"), QStringLiteral("/again.html"),
                                              QStringLiteral("/after.html")}));
}

TEST_F(BrowserWindow, TheAddressListKeepsEveryAddressOnceNewestFirst)
{
    TestSupport::HttpTestServer server;
    ASSERT_TRUE(server.listening());
    const QString local = page(QStringLiteral("sub folder/local.html"), QStringLiteral("Local"));
    const struct {
        QString address; // what is visited
        QString listed;  // what the list then starts with
    } visits[] = {
        {server.url(QStringLiteral("/a.html")), server.url(QStringLiteral("/a.html"))},
        {server.url(QStringLiteral("/B.html")), server.url(QStringLiteral("/B.html"))},
        {server.url(QStringLiteral("/a.html")), server.url(QStringLiteral("/a.html"))},
        // Letter case counts.
        {server.url(QStringLiteral("/A.html")), server.url(QStringLiteral("/A.html"))},
        // A web address holding "file" stays as it is; a file address is its path.
        {server.url(QStringLiteral("/proFILE.html")), server.url(QStringLiteral("/proFILE.html"))},
        {QUrl::fromLocalFile(local).toString(), local},
    };
    for (const auto &v : visits) {
        // Each address goes through the same call the preview uses.
        main->Show_File_in_Browser(v.address);
        // The list's first entry must be the listed form and the load must have ended before the
        // next visit.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return addressList().value(0) == v.listed && !control()->Busy(); },
                                           TestSupport::kProgramCeilingMs))
            << v.address.toStdString() << " | " << addressList().join(QLatin1Char(' ')).toStdString();
    }
    QStringList list = addressList();
    // about:blank entries are dropped, so only the visited addresses are compared.
    list.removeAll(QStringLiteral("about:blank"));
    // Trace: a; B,a; a,B (a moves up and stays once); A,a,B; proFILE,A,a,B; then
    // local,proFILE,A,a,B.
    EXPECT_EQ(list,
              (QStringList{local, server.url(QStringLiteral("/proFILE.html")), server.url(QStringLiteral("/A.html")),
                           server.url(QStringLiteral("/a.html")), server.url(QStringLiteral("/B.html"))}));
    EXPECT_EQ(main->cmbAddress()->currentText(), local);

    // The list belongs to the main window: it outlives the browser window.
    closeBrowser();
    EXPECT_EQ(addressList().value(0), local);
}

TEST_F(BrowserWindow, ChoosingAnEntryNavigatesToItButTheListsOwnRewriteDoesNot)
{
    TestSupport::HttpTestServer server;
    ASSERT_TRUE(server.listening());
    // After two visits, two.html heads the list and one.html is below it.
    for (const char *target : {"/one.html", "/two.html"}) {
        typeAddress(server.url(QString::fromUtf8(target)));
        ASSERT_TRUE(shows(server.url(QString::fromUtf8(target))));
        ASSERT_TRUE(
            TestSupport::waitUntil([&] { return addressList().value(0) == server.url(QString::fromUtf8(target)); }));
    }
    const int row = main->cmbAddress()->findText(server.url(QStringLiteral("/one.html")));
    // A row above 0 means the chosen entry is not already the top one.
    ASSERT_GT(row, 0);
    main->cmbAddress()->setCurrentIndex(row);
    // Choosing the row and emitting activated acts like a user picking the entry from the list.
    emit main->cmbAddress()->activated(row);
    ASSERT_TRUE(shows(server.url(QStringLiteral("/one.html"))));
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return addressList().value(0) == server.url(QStringLiteral("/one.html")); }));
    ASSERT_TRUE(TestSupport::pageRoundTrip(control()->view()->page()));
    EXPECT_EQ(server.requests(),
              (QStringList{QStringLiteral("/one.html"), QStringLiteral("/two.html"), QStringLiteral("/one.html")}));

    // While the window rewrites the list, a click does not navigate: the next
    // request the server sees is the page asked for afterwards.
    browser()->setProperty("mbDontNavigateNow", true);
    main->cmbAddress()->setEditText(server.url(QStringLiteral("/three.html")));
    // With the flag set, the click handler must not request three.html.
    main->cmbAddress_Click();
    browser()->setProperty("mbDontNavigateNow", false);
    typeAddress(server.url(QStringLiteral("/four.html")));
    ASSERT_TRUE(shows(server.url(QStringLiteral("/four.html"))));
    // three.html never appears among the requests.
    EXPECT_EQ(server.requests(), (QStringList{QStringLiteral("/one.html"), QStringLiteral("/two.html"),
                                              QStringLiteral("/one.html"), QStringLiteral("/four.html")}));
}

TEST_F(BrowserWindow, TheCaptionReadsWorkingWhileBusyAndStopShowsTheTitleAtOnce)
{
    TestSupport::HttpTestServer server;
    ASSERT_TRUE(server.listening());
    // A slow page, so the load is still running while the caption is checked.
    typeAddress(server.url(QStringLiteral("/slow-first.html")));
    ASSERT_NE(browser(), nullptr);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return server.count(QStringLiteral("/slow-first.html")) == 1; },
                                       TestSupport::kProgramCeilingMs))
        << server.count(QStringLiteral("/slow-first.html"));
    EXPECT_EQ(browser()->Caption(), QStringLiteral("Working..."));
    // The timer runs only while a load is in progress.
    EXPECT_TRUE(browser()->timTimer().isActive());

    // Stop ends the load and the timer and sets the caption to the location name at once.
    browser()->DoAction(QStringLiteral("Stop"));
    EXPECT_FALSE(browser()->timTimer().isActive());
    EXPECT_FALSE(control()->Busy());
    EXPECT_NE(browser()->Caption(), QStringLiteral("Working..."));
    EXPECT_EQ(browser()->Caption(), control()->LocationName());

    typeAddress(server.url(QStringLiteral("/slow-second.html")));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return server.count(QStringLiteral("/slow-second.html")) == 1; },
                                       TestSupport::kProgramCeilingMs))
        << server.count(QStringLiteral("/slow-second.html"));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return browser()->Caption() == QStringLiteral("Working..."); },
                                       TestSupport::kProgramCeilingMs))
        << browser()->Caption().toStdString();
    // Releasing the held page lets the second load finish, and the caption then becomes that
    // page's title.
    server.releaseSlow();
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] {
            return browser()->Caption() == TestSupport::HttpTestServer::titleFor(QStringLiteral("/slow-second.html"));
        },
        TestSupport::kProgramCeilingMs))
        << browser()->Caption().toStdString();
    // The timer stops once the load ends.
    EXPECT_FALSE(browser()->timTimer().isActive());
}

TEST_F(BrowserWindow, TheBrowserToolbarMovesThroughTheHistoryAndShowsTheWindow)
{
    const QString first = page(QStringLiteral("first.html"), QStringLiteral("First"));
    const QString second = page(QStringLiteral("second.html"), QStringLiteral("Second"));
    typeAddress(first);
    ASSERT_TRUE(shows(first));
    typeAddress(second);
    ASSERT_TRUE(shows(second));
    const struct {
        const char *key;
        QString expected;
    } presses[] = {{"Back", first}, {"Back", first}, {"Forward", second}, {"Refresh", second}};
    for (const auto &p : presses) {
        // Hiding the window first shows that each button brings it back.
        browser()->hide();
        QAction *button = netButton(QString::fromLatin1(p.key));
        ASSERT_NE(button, nullptr) << p.key;
        button->trigger();
        EXPECT_TRUE(browser()->isVisible()) << p.key;
        EXPECT_TRUE(shows(p.expected)) << p.key;
    }
}

TEST_F(BrowserWindow, ActivationShowsTheBrowserBandsAndSwitchesTheDocumentCommandsOff)
{
    frmDoc *document = open(file(QStringLiteral("notes.txt")));
    ASSERT_NE(document, nullptr);
    // After these two clicks bands 2 and 3 are hidden, so showing them is left to the browser's
    // activation.
    main->tb_Click(1);
    main->tb_Click(2);
    ASSERT_FALSE(main->bandVisible(2));
    ASSERT_FALSE(main->bandVisible(3));
    // With a saved document active, the preview button is enabled.
    QAction *preview = main->toolbarButton(QStringLiteral("show_file_in_browser"));
    ASSERT_TRUE(preview->isEnabled());

    main->ExecM(QStringLiteral("browser"));
    EXPECT_EQ(main->statusText(1), QStringLiteral("Ready"));
    EXPECT_TRUE(main->bandVisible(2));
    EXPECT_TRUE(main->bandVisible(3));
    EXPECT_TRUE(main->menuElement(QStringLiteral("tb"), 1)->isChecked());
    EXPECT_TRUE(main->menuElement(QStringLiteral("tb"), 2)->isChecked());
    EXPECT_FALSE(preview->isEnabled());

    // The document's own activation switches them on again.
    main->mdiArea()->setActiveSubWindow(document);
    // Processing events lets the document's activation handler run.
    QApplication::processEvents();
    EXPECT_TRUE(preview->isEnabled());
    EXPECT_EQ(main->tbFiles()->tabData(main->tbFiles()->currentIndex()).toString(), document->tabKey());
    // Its tab brings the browser back, maximised.
    main->tbFiles()->setCurrentIndex(0);
    // Choosing the first tab activates the browser again.
    EXPECT_EQ(main->activeChild(), browser());
    EXPECT_TRUE(browser()->isMaximized());
}

TEST_F(BrowserWindow, WithoutADocumentOrWithAnUntitledOneThePreviewAsksToSave)
{
    // The first pass has no document; the second has a new untitled one.
    for (const bool untitled : {false, true}) {
        if (untitled)
            main->ExecM(QStringLiteral("new_documenttb"));
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                      QStringLiteral("Kindly save the document before trying to preview it."));
        main->ExecM(QStringLiteral("Show File in &Browser"));
        EXPECT_EQ(browser(), nullptr) << untitled;
        ASSERT_FALSE(TestSupport::dialogs().log().isEmpty());
        // The message box is titled "Not Saved" and uses icon 64.
        EXPECT_TRUE(TestSupport::dialogs().log().last().contains(QLatin1String("title=Not Saved | icon=64")))
            << untitled;
    }
}

TEST_F(BrowserWindow, ThePreviewShowsTheDocumentFileOrItsAddressUnderTheWebInfBase)
{
    TestSupport::HttpTestServer server;
    ASSERT_TRUE(server.listening());
    // No web.inf and a web.inf holding only a line break both preview the file path; a base
    // address gives that base plus the encoded name, with space as %20, # as %23, ? as %3F and %
    // as %25.
    const struct {
        const char *folder;
        QByteArray webInf; // empty: no file
        QString expected;  // empty: the document's own path
    } cases[] = {
        {"plain", {}, {}},
        {"blank", "\r\n", {}},
        {"served", server.url(QStringLiteral("/site")).toUtf8() + "\r\n",
         server.url(QStringLiteral("/site/with%20blank%23%3F%25.html"))},
    };
    for (const auto &c : cases) {
        const QString folder = QString::fromLatin1(c.folder);
        // The name's blank, #, ? and % test how the file name is encoded.
        const QString path = page(folder + QStringLiteral("/with blank#?%.html"), QStringLiteral("Preview"));
        if (!c.webInf.isEmpty())
            file(folder + QStringLiteral("/web.inf"), c.webInf);
        frmDoc *document = open(path);
        ASSERT_NE(document, nullptr);
        main->ExecM(QStringLiteral("show_file_in_browser"));
        ASSERT_NE(browser(), nullptr);
        const QString expected = c.expected.isEmpty() ? path : c.expected;
        EXPECT_TRUE(shows(expected)) << c.folder << " " << control()->LocationText().toStdString();
        EXPECT_EQ(main->activeChild(), browser());
        EXPECT_TRUE(browser()->isMaximized());
        EXPECT_EQ(main->tbFiles()->currentIndex(), 0);
        // The document is made active again, so the browser is not the active window at the start
        // of the next pass.
        main->mdiArea()->setActiveSubWindow(document);
    }
    // Only the served case reaches the server, with the encoded path.
    EXPECT_EQ(server.requests(), QStringList{QStringLiteral("/site/with%20blank%23%3F%25.html")});

    // With the browser itself active the preview only shows it again.
    main->tbFiles()->setCurrentIndex(0);
    ASSERT_EQ(main->activeChild(), browser());
    const QString before = control()->LocationText();
    // Restoring the window's normal size first makes the maximise check meaningful.
    browser()->showNormal();
    main->ExecM(QStringLiteral("show_file_in_browser"));
    EXPECT_TRUE(browser()->isMaximized());
    ASSERT_TRUE(TestSupport::pageRoundTrip(control()->view()->page()));
    EXPECT_FALSE(control()->Busy());
    EXPECT_EQ(control()->LocationText(), before);
    // Showing the active browser sends no new request and keeps the location.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(BrowserWindow, APageOfAServerLanguagePreviewsAsHtmlFromItsFile)
{
    // Without a "web.inf" no server runs the page: it is shown as the HTML it
    // holds, not offered as a download.
    for (const char *name : {"index.php", "default.asp", "list.jsp", "page.html"}) {
        // The page holds PHP and ASP markup and a UTF-8 é in its title; it must display as HTML
        // whatever its extension.
        const QString path = file(QString::fromLatin1(name),
                                  "<html><head><title>Served \xC3\xA9 page</title></head><body><p>Rows: "
                                  "<?php echo count($rows); ?></p><% x %></body></html>");
        ASSERT_NE(open(path), nullptr) << name;
        QString status;
        main->ExecM(QStringLiteral("show_file_in_browser"));
        ASSERT_NE(control(), nullptr);
        // The connection records the last status text; with control() as context, it ends when the
        // control does.
        const QMetaObject::Connection watch = QObject::connect(control(), &WebBrowserControl::StatusTextChange,
                                                               control(),
                                                               [&status](const QString &text) { status = text; });
        EXPECT_TRUE(shows(path)) << name << " " << control()->LocationText().toStdString();
        EXPECT_TRUE(TestSupport::waitUntil(
            [] { return control()->LocationName() == QString::fromUtf8("Served \xC3\xA9 page"); },
            TestSupport::kProgramCeilingMs))
            << name << " " << control()->LocationName().toStdString();
        EXPECT_NE(status, QStringLiteral("The page could not be loaded.")) << name;
        // The location is the file's fully encoded file URL.
        EXPECT_EQ(control()->LocationURL(), QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)) << name;
        // Disconnecting keeps the lambda, which refers to this pass's status variable, from
        // outliving the pass.
        QObject::disconnect(watch);
    }
}

TEST_F(BrowserWindow, AnAddressFromAScriptIsShownUnchanged)
{
    TestSupport::HttpTestServer server;
    ASSERT_TRUE(server.listening());
    // Even with a document that was never saved active.
    main->ExecM(QStringLiteral("new_documenttb"));
    // IConnect works on the main window's automation object, the way scripts reach it.
    IConnect model(&main->automation());
    // The address carries %20 and a query string, and must reach the server unchanged.
    QVariant address = server.url(QStringLiteral("/from%20script.html?x=1"));
    model.ExecURLOpen(address);
    ASSERT_TRUE(shows(server.url(QStringLiteral("/from%20script.html?x=1"))));
    EXPECT_EQ(server.requests(), QStringList{QStringLiteral("/from%20script.html?x=1")});
    EXPECT_TRUE(browser()->isVisible());
    // The main window stays enabled after the script's navigation.
    EXPECT_TRUE(main->isEnabled());
}

} // namespace
