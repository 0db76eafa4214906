/*
 * Drives the control made by WebBrowserControl::create through real loads of local files and of
 * pages from a local HTTP server. It checks what the control reads back as location text, address
 * and name, and when it reports Busy. Each finished load must give one DownloadComplete, and
 * refused or empty requests must give none. load() waits on that signal under one timeout. Where a
 * test must show that nothing happened, it uses TestSupport::pageRoundTrip in place of a wait
 * before counting signals.
 */
#include "TestSupport.h"
#include "PageRoundTrip.h"
#include "HttpTestServer.h"

#include "platform/browser/WebBrowserControl.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Every wait shares the ceiling the test support uses for programs, so a load that never ends
// fails the test instead of hanging it.
constexpr int kLoadTimeout = TestSupport::kProgramCeilingMs;

class WebBrowserControlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        control.resize(400, 300);
        control.show();
    }

    // Starts the load and waits for its end; false when it never ended.
    bool load(const QString &address)
    {
        // The spy exists before Navigate is called, so a load that ends during the call is still
        // counted.
        QSignalSpy done(&control, &WebBrowserControl::DownloadComplete);
        // A refused Navigate starts no load, so there is nothing to wait for.
        if (!control.Navigate(address))
            return false;
        // wait only sees a signal that comes while it waits. The count also accepts one that
        // arrived earlier.
        return done.wait(kLoadTimeout) || done.count() > 0;
    }

    QString page(const QString &name, const QString &title)
    {
        // Writes a minimal page whose title is the given text, so LocationName can be checked
        // against it. The returned path is used as the address.
        return TestSupport::writeFile(name,
                                      "<html><head><title>" + title.toUtf8() + "</title></head><body>x</body></html>");
    }

    // The control as the editor makes it, from the web engine's library.
    std::unique_ptr<WebBrowserControl> made{WebBrowserControl::create()};
    // This reference binds to made, so made must stay declared first to be built before it.
    WebBrowserControl &control = *made;
};

TEST_F(WebBrowserControlTest, LocalFilesWithAwkwardNamesLoadAndReadBackAsTheirPaths)
{
    // Blanks, '#', '?', '%' and a subfolder all have meaning inside addresses. Each must still
    // read back as the plain file path.
    const char *const names[] = {"plain.html", "with blank.html", "hash#1.html",
                                 "what?.html", "per%cent.html",   "sub dir/deeper.htm"};
    for (const char *name : names) {
        const QString path = page(QString::fromUtf8(name), QStringLiteral("Title of ") + QString::fromUtf8(name));
        // Both a plain path and a file address name the file.
        for (const QString &address : {path, QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)}) {
            ASSERT_TRUE(load(address)) << name;
            EXPECT_FALSE(control.Busy()) << name;
            EXPECT_EQ(control.LocationText(), path) << name;
            // The addresses are compared as QUrl values, so differences only in how they are
            // encoded do not count.
            EXPECT_EQ(QUrl(control.LocationURL()), QUrl::fromLocalFile(path)) << name;
            EXPECT_EQ(control.LocationName(), QStringLiteral("Title of ") + QString::fromUtf8(name)) << name;
        }
    }
}

TEST_F(WebBrowserControlTest, WebAddressesReadBackAsThemselvesAndRunThePagesScripts)
{
    // The server is local to this test and must be listening before any of its addresses is used.
    TestSupport::HttpTestServer server;
    ASSERT_TRUE(server.listening());
    const QString address = server.url(QStringLiteral("/profile.html"));
    ASSERT_TRUE(load(address));
    // For a web address all three readings match the address asked for, whereas for a file
    // LocationText is the plain path.
    EXPECT_EQ(control.LocationURL(), address);
    EXPECT_EQ(control.LocationText(), address);
    EXPECT_EQ(control.LocationName(), TestSupport::HttpTestServer::titleFor(QStringLiteral("/profile.html")));

    // The page's own script runs; its box goes through the dialog seam.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("hello from the page"));
    // The script changes the title once the body runs and raises an alert. The alert is answered
    // by the dialog expectation set just above.
    const QString scripted = TestSupport::writeFile(
        QStringLiteral("scripted.html"), "<html><head><title>before</title></head><body><script>document.title='after';"
                                         "alert('hello from the page');</script></body></html>");
    ASSERT_TRUE(load(scripted));
    // The title set by the script may arrive after DownloadComplete, so it is polled for rather
    // than read once.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return control.LocationName() == QStringLiteral("after"); },
                                       TestSupport::kProgramCeilingMs))
        << control.LocationName().toStdString();
    // A pending count of zero shows that the alert reached the dialog seam and used up its
    // expectation.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::dialogs().pendingCount() == 0; },
                                       TestSupport::kProgramCeilingMs))
        << TestSupport::dialogs().pendingCount();
}

TEST_F(WebBrowserControlTest, AddressesThatCannotBeShownFailAtOnceWithTheReasonAsStatus)
{
    // A page is shown first so that each failing address can be seen to leave it in place.
    const QString shown = page(QStringLiteral("shown.html"), QStringLiteral("Shown"));
    ASSERT_TRUE(load(shown));
    // Both spies start after the first load, so only the failing requests can add to them.
    QSignalSpy status(&control, &WebBrowserControl::StatusTextChange);
    QSignalSpy done(&control, &WebBrowserControl::DownloadComplete);
    // A missing file, given either as a path or as a file address, reports "cannot be found".
    // Blank or empty text reports "not valid".
    const struct {
        QString address;
        const char *reason;
    } cases[] = {
        {TestSupport::path(QStringLiteral("missing.html")), "cannot be found"},
        {QUrl::fromLocalFile(TestSupport::path(QStringLiteral("gone/away.htm"))).toString(), "cannot be found"},
        {QStringLiteral("   "), "not valid"},
        {QString(), "not valid"},
    };
    for (const auto &c : cases) {
        status.clear();
        // Each refusal is immediate: no Busy, and exactly one status text carrying the reason.
        EXPECT_FALSE(control.Navigate(c.address)) << c.address.toStdString();
        EXPECT_FALSE(control.Busy());
        ASSERT_EQ(status.count(), 1);
        EXPECT_TRUE(status.at(0).at(0).toString().contains(QLatin1String(c.reason))) << c.address.toStdString();
    }
    // After a round trip through the page, no refused request may have ended as a load, and the
    // page shown before must still be the location.
    ASSERT_TRUE(TestSupport::pageRoundTrip(control.view()->page()));
    EXPECT_EQ(done.count(), 0);
    EXPECT_EQ(control.LocationText(), shown);
    // A load asked for afterwards is the only one that ends.
    ASSERT_TRUE(load(page(QStringLiteral("after.html"), QStringLiteral("After"))));
    // done was never cleared, so a count of one means the refusals started no load at all.
    EXPECT_EQ(done.count(), 1);
}

TEST_F(WebBrowserControlTest, BusyFromTheRequestUntilTheEndAndStopEndsItAtOnce)
{
    TestSupport::HttpTestServer server;
    ASSERT_TRUE(server.listening());
    QSignalSpy status(&control, &WebBrowserControl::StatusTextChange);
    QSignalSpy done(&control, &WebBrowserControl::DownloadComplete);
    ASSERT_TRUE(control.Navigate(server.url(QStringLiteral("/slow-one.html"))));
    // Busy from the request on, not only once the engine starts.
    EXPECT_TRUE(control.Busy());
    // Waits until the server has the request, so the load is really in progress when Busy is
    // checked again.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return server.count(QStringLiteral("/slow-one.html")) == 1; },
                                       TestSupport::kProgramCeilingMs))
        << server.count(QStringLiteral("/slow-one.html"));
    ASSERT_TRUE(TestSupport::pageRoundTrip(control.view()->page()));
    EXPECT_TRUE(control.Busy());
    EXPECT_EQ(done.count(), 0);
    // Stop clears Busy at once, but the stopped load still reports DownloadComplete later.
    control.Stop();
    EXPECT_FALSE(control.Busy());
    // The stopped load ends as a load.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return done.count() >= 1; }, TestSupport::kProgramCeilingMs));
    EXPECT_FALSE(control.Busy());

    // A load that runs to its end.
    done.clear();
    // Signals from the stopped load are cleared so the checks below see only the second load.
    status.clear();
    ASSERT_TRUE(control.Navigate(server.url(QStringLiteral("/slow-two.html"))));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return server.count(QStringLiteral("/slow-two.html")) == 1; },
                                       TestSupport::kProgramCeilingMs))
        << server.count(QStringLiteral("/slow-two.html"));
    EXPECT_TRUE(control.Busy());
    // Until the slow page is released the load cannot finish, so Busy must hold until here.
    server.releaseSlow();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return done.count() >= 1; }, TestSupport::kProgramCeilingMs));
    EXPECT_FALSE(control.Busy());
    EXPECT_EQ(control.LocationName(), TestSupport::HttpTestServer::titleFor(QStringLiteral("/slow-two.html")));
    ASSERT_FALSE(status.isEmpty());
    // The last status text of a load that ran to its end is Done.
    EXPECT_EQ(status.last().at(0).toString(), QStringLiteral("Done"));
}

TEST_F(WebBrowserControlTest, BackForwardAndRefreshWalkTheHistoryAndDoNothingAtItsEnds)
{
    const QString first = page(QStringLiteral("first.html"), QStringLiteral("First"));
    const QString second = page(QStringLiteral("second.html"), QStringLiteral("Second"));
    // Nothing to go back to, forward to or refresh yet: not even busy.
    control.GoBack();
    control.GoForward();
    control.Refresh();
    EXPECT_FALSE(control.Busy());

    ASSERT_TRUE(load(first));
    ASSERT_TRUE(load(second));
    // The spy starts once history holds first then second, with second current.
    QSignalSpy done(&control, &WebBrowserControl::DownloadComplete);
    // Each step names the member to call, the location expected after it, and whether it starts a
    // load. Traced from second: forward does nothing, back goes to first, back again does nothing,
    // refresh reloads first, and forward reaches second again.
    const struct {
        void (WebBrowserControl::*step)();
        const char *name;
        QString expected;
        bool loads;
    } steps[] = {
        {&WebBrowserControl::GoForward, "forward at the end", second, false},
        {&WebBrowserControl::GoBack, "back", first, true},
        {&WebBrowserControl::GoBack, "back at the start", first, false},
        {&WebBrowserControl::Refresh, "refresh", first, true},
        {&WebBrowserControl::GoForward, "forward", second, true},
    };
    for (const auto &s : steps) {
        done.clear();
        (control.*s.step)();
        // Busy is read at once, so it shows whether the call began a load before any waiting.
        EXPECT_EQ(control.Busy(), s.loads) << s.name;
        if (s.loads) {
            ASSERT_TRUE(done.wait(kLoadTimeout) || done.count() > 0) << s.name;
        } else {
            // With no load expected, a round trip through the page lets a stray DownloadComplete
            // arrive before the count is checked.
            ASSERT_TRUE(TestSupport::pageRoundTrip(control.view()->page())) << s.name;
        }
        EXPECT_EQ(done.count() > 0, s.loads) << s.name;
        EXPECT_EQ(control.LocationText(), s.expected) << s.name;
    }
}

TEST_F(WebBrowserControlTest, ANewRequestKeepsTheControlBusyUntilItsOwnLoadEnds)
{
    TestSupport::HttpTestServer server;
    ASSERT_TRUE(server.listening());
    // The first slow page is held by the server, so it is still loading when the newer request is
    // made.
    ASSERT_TRUE(control.Navigate(server.url(QStringLiteral("/slow-replaced.html"))));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return server.count(QStringLiteral("/slow-replaced.html")) == 1; },
                                       TestSupport::kProgramCeilingMs));
    // The replaced load ends while the new one is asked for: still busy.
    ASSERT_TRUE(control.Navigate(server.url(QStringLiteral("/slow-newer.html"))));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return server.count(QStringLiteral("/slow-newer.html")) == 1; },
                                       TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(TestSupport::pageRoundTrip(control.view()->page()));
    EXPECT_TRUE(control.Busy());
    server.releaseSlow();
    // Busy may clear only once the newer load ends, and the location is then the newer page.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !control.Busy(); }, TestSupport::kProgramCeilingMs));
    EXPECT_EQ(control.LocationText(), server.url(QStringLiteral("/slow-newer.html")));

    // A move inside the page ends too.
    ASSERT_TRUE(control.Navigate(server.url(QStringLiteral("/slow-newer.html#part"))));
    // A move to a fragment on the same page must also end with Busy cleared and the fragment in
    // the location text.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !control.Busy(); }, TestSupport::kProgramCeilingMs));
    EXPECT_EQ(control.LocationText(), server.url(QStringLiteral("/slow-newer.html#part")));
}

} // namespace
