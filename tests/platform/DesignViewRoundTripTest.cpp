/*
 * Checks that a page loaded into the shared design view comes back through html() with its server
 * blocks, surrounding text and encoding as the file had them, both right after loading and after
 * typing. Tests load a page, act through the control, page script or simulated input, and then
 * compare the returned HTML or evaluated DOM values. Further tests cover dirty state, reload, a
 * control that has never loaded anything, pages that must be refused, large files, and the URL
 * check in LocalAddress.
 */
#include "DesignViewFixture.h"
#include "PageRoundTrip.h"

#include "platform/TextCodec.h"
#include "platform/designview/LocalAddress.h"

#include <QFileInfo>
#include <QTest>
#include <QUrl>
#include <QWebEngineView>

#include <optional>

namespace {

// A page with server blocks in every place they occur in real pages.
const char kServerPage[]
    = "<%@ Language=\"VBScript\" %>\n"
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<!doctype html>\n"
      "<html lang=\"el\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta name=\"keywords\" content=\"<?= $keywords ?>\">\n"
      "<link rel=\"stylesheet\" href=\"site.css\">\n"
      "<title><%= Title %> - \xce\xb1\xce\xb2\xce\xb3</title>\n"
      "<? include 'head.php' ?>\n"
      "<script>var data = <?php echo json_encode($data); ?>; if (a < b) { go(); }</script>\n"
      "</head>\n"
      "<body>\n"
      "<!-- a comment the author keeps -->\n"
      "<p id=\"text\">Hello <?php echo $name; ?> world \xe6\xbc\xa2\xe5\xad\x97 \xf0\x9f\x98\x80</p>\n"
      "<% If count > 3 Then %><p>many</p><% End If %>\n"
      "<%-- a server comment with <b>markup</b> --%>\n"
      "<table id=\"grid\">\n"
      "<tr><td>head</td></tr>\n"
      "<?php foreach ($rows as $row) { ?>\n"
      "<tr><td width=<?=$w?>><?= $row ?></td></tr>\n"
      "<?php } ?>\n"
      "</table>\n"
      "<a href=\"<?= $url ?>\" title='<?php echo \"x\" ?>'>link</a>\n"
      "<input type=\"checkbox\" <?php if ($on) echo 'checked'; ?>>\n"
      "<div class=\"box\" <%= attrs %> style=\"color: red\">box</div>\n"
      "</body>\n"
      "</html>\n";

// Every server block that kServerPage contains, each of which must appear verbatim in the HTML
// read back; kInPlace then checks the text right around them.
const char *const kBlocks[] = {
    "<%@ Language=\"VBScript\" %>",
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
    "<?= $keywords ?>",
    "<%= Title %>",
    "<? include 'head.php' ?>",
    "<?php echo json_encode($data); ?>",
    "<?php echo $name; ?>",
    "<% If count > 3 Then %>",
    "<% End If %>",
    "<%-- a server comment with <b>markup</b> --%>",
    "<?php foreach ($rows as $row) { ?>",
    "<?=$w?>",
    "<?= $row ?>",
    "<?php } ?>",
    "<?= $url ?>",
    "<?php echo \"x\" ?>",
    "<?php if ($on) echo 'checked'; ?>",
    "<%= attrs %>",
};

// Each block with what must stand right around it after the trip.
const char *const kInPlace[] = {
    "<meta name=\"keywords\" content=\"<?= $keywords ?>\">",
    "<title><%= Title %> - ",
    "<script>var data = <?php echo json_encode($data); ?>; if (a < b) { go(); }</script>",
    "<p id=\"text\">Hello <?php echo $name; ?> world",
    "<% If count > 3 Then %><p>many</p><% End If %>",
    "<?= $row ?></td>",
    "<td width=<?=$w?>><?= $row ?></td>",
    "<a href=\"<?= $url ?>\" title='<?php echo \"x\" ?>'>link</a>",
    "<input type=\"checkbox\" <?php if ($on) echo 'checked'; ?>>",
    "<div class=\"box\" <%= attrs %> style=\"color: red\">box</div>",
    "<!-- a comment the author keeps -->",
    "<link rel=\"stylesheet\" href=\"site.css\">",
    "<meta charset=\"utf-8\">",
    "<!doctype html>",
};

} // namespace

// Every block comes back byte for byte in its place, and so does the text
// around it: attribute values keep their own quotes (or none).
TEST_F(DesignViewTest, ServerBlocksSurviveTheTripInEveryPlace)
{
    // The page is written under the default name page.html and loaded.
    load(kServerPage);
    const QString first = html();
    for (const char *block : kBlocks) {
        const QString text = QString::fromUtf8(block);
        EXPECT_TRUE(first.contains(text)) << "lost: " << block << "\n" << first.toStdString();
    }
    for (const char *piece : kInPlace)
        EXPECT_TRUE(first.contains(QString::fromUtf8(piece))) << "moved: " << piece << "\n" << first.toStdString();
    // The two leading declarations stay first, in their order, with the same newline between them.
    EXPECT_TRUE(first.startsWith(QStringLiteral("<%@ Language=\"VBScript\" %>\n<?xml"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QString::fromUtf8("\xce\xb1\xce\xb2\xce\xb3")));
    EXPECT_TRUE(first.contains(QString::fromUtf8("\xe6\xbc\xa2\xe5\xad\x97 \xf0\x9f\x98\x80")));
    // None of the design view's own additions may reach the output: no dvx-prefixed marks, no
    // contenteditable attribute and no private-use code point U+E000.
    EXPECT_FALSE(first.contains(QStringLiteral("dvx"))) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("contenteditable"), Qt::CaseInsensitive));
    EXPECT_FALSE(first.contains(QChar(0xE000)));

    // Clicked and typed into: the blocks stay where they were.
    QWidget *input = control().view()->focusProxy();
    ASSERT_NE(input, nullptr);
    // The click gives the engine's input widget focus. caretIn then places the caret exactly,
    // since the clicked point could land anywhere on the page.
    QTest::mouseClick(input, Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
    caretIn(QStringLiteral("#text"));
    control().SetFocus();
    QTest::keyClicks(input, QStringLiteral("New"));
    const QString edited = html();
    EXPECT_TRUE(edited.contains(QStringLiteral("New"))) << edited.toStdString();
    for (const char *block : kBlocks)
        EXPECT_TRUE(edited.contains(QString::fromUtf8(block))) << "lost: " << block;
    for (const char *piece : kInPlace) {
        if (QByteArray(piece).startsWith("<p id=\"text\">"))
            continue; // the typing went in there
        EXPECT_TRUE(edited.contains(QString::fromUtf8(piece))) << "moved: " << piece;
    }
    EXPECT_TRUE(edited.contains(QStringLiteral("<?php echo $name; ?> world")));
}

TEST_F(DesignViewTest, BlocksBeforeThePageWithoutADoctypeStayBeforeIt)
{
    // This page has no doctype, so the block and the comment are the only things before <html>.
    load("<?php session_start(); ?>\n<!-- note -->\n<html><head><title>t</title></head>"
         "<body><p>x</p></body></html>");
    const QString text = html();
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?php session_start(); ?>"))) << text.toStdString();
    // The comment has to stay before <html> as well, not only the leading block.
    EXPECT_LT(text.indexOf(QStringLiteral("<!-- note -->")), text.indexOf(QStringLiteral("<html")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("dvx"))) << text.toStdString();
}

TEST_F(DesignViewTest, AnUneditedPageReportsClean)
{
    load("<html><body><p>plain</p></body></html>");
    // Loading a page and placing the caret do not count as edits. Bolding the selected text does.
    EXPECT_FALSE(control().IsDirty());
    caretIn(QStringLiteral("p"));
    EXPECT_FALSE(control().IsDirty());
    EXPECT_TRUE(control().ExecCommand(DesignCmd::SelectAll, DesignCmd::DontPromptUser).toBool());
    EXPECT_TRUE(control().ExecCommand(DesignCmd::Bold, DesignCmd::DontPromptUser).toBool());
    EXPECT_TRUE(control().IsDirty());
}

TEST_F(DesignViewTest, KeysTypedJustBeforeAReadAreInTheHtml)
{
    load("<html><body><p id=t>x</p></body></html>");
    caretIn(QStringLiteral("#t"));
    control().SetFocus();
    QWidget *input = control().view()->focusProxy();
    // Nothing waits between the keys and the read, so html() must itself take in keys that are
    // still on their way to the page.
    QTest::keyClicks(input, QStringLiteral("abc"));
    // No wait between the keys and the read.
    EXPECT_TRUE(html().contains(QStringLiteral("abc"))) << html().toStdString();
}

TEST_F(DesignViewTest, AListenerToADisplayChangeCanWaitForThePage)
{
    // The toolbar reads the block format and the fonts when the page reports
    // a change, and those reads wait for the keys still on their way: the
    // page's next report must be able to arrive during such a wait.
    load("<html><body><p id=t>x</p></body></html>");
    caretIn(QStringLiteral("#t"));
    control().SetFocus();
    // The optional stays empty until the listener first acts. It is set to false before Refresh is
    // called, so a DisplayChanged that arrives during that wait sees a value and returns at once
    // instead of nesting a second Refresh.
    std::optional<bool> answered;
    const QMetaObject::Connection listener = QObject::connect(
        &control(), &DesignViewControl::DisplayChanged, &control(), [this, &answered] {
            // The listener also does nothing while the control is already waiting, which keeps it
            // from stacking a wait inside another wait.
            if (answered || control().isWaiting())
                return;
            answered = false;
            answered = control().Refresh(TestSupport::kEventCeilingMs);
        });
    QTest::keyClicks(control().view()->focusProxy(), QStringLiteral("ab"));
    // The event loop keeps running while this waits, so the page's reports and the listener's
    // Refresh can be delivered.
    const bool listened = TestSupport::waitInRunningLoop([&answered] { return answered.has_value(); },
                                                         TestSupport::kProgramCeilingMs);
    QObject::disconnect(listener);
    ASSERT_TRUE(listened);
    EXPECT_TRUE(*answered);
    // Either order of the typed text and the original x is accepted.
    EXPECT_TRUE(html().contains(QStringLiteral("xab")) || html().contains(QStringLiteral("abx")))
        << html().toStdString();
}

TEST_F(DesignViewTest, HtmlFailsUntilALoadCompletedAndReloadOfNothingSucceeds)
{
    // This is a separate control that never loads anything; unique_ptr deletes it when the test
    // ends, and the shared control is left untouched.
    const std::unique_ptr<DesignViewControl> fresh(DesignViewControl::create());
    EXPECT_FALSE(fresh->DocumentHTML().has_value());
    // Reload reports success even with nothing to reload, yet the control still does not count as
    // loaded.
    EXPECT_TRUE(fresh->Reload());
    EXPECT_FALSE(fresh->isLoaded());
    EXPECT_FALSE(fresh->LoadDocument(TestSupport::path(QStringLiteral("missing.html"))));
    EXPECT_EQ(fresh->QueryStatus(DesignCmd::Bold), DesignCmd::Disabled);
    // With nothing loaded, Bold reports Disabled, while id 4999 reports NotSupported.
    EXPECT_EQ(fresh->QueryStatus(4999), DesignCmd::NotSupported);
    EXPECT_FALSE(fresh->ExecCommand(DesignCmd::Bold, 2).isValid());
}

TEST_F(DesignViewTest, ReloadShowsTheFileAsItNowStands)
{
    const QString file = load("<html><body><p>first</p></body></html>");
    EXPECT_EQ(control().CurrentDocumentPath(), file);
    TestSupport::writeFile(file, "<html><body><p>second <?php x(); ?></p></body></html>");
    ASSERT_TRUE(control().Reload());
    ASSERT_TRUE(control().waitForDocumentComplete(TestSupport::kProgramCeilingMs));
    EXPECT_TRUE(html().contains(QStringLiteral("<p>second <?php x(); ?></p>"))) << html().toStdString();
}

TEST_F(DesignViewTest, Windows1252PagesKeepTheirEncoding)
{
    // The raw bytes of this page must be detected as Windows-1252, and html() must return them as
    // the matching characters.
    load("<html><body><p>caf\xe9 \x80</p></body></html>");
    EXPECT_EQ(control().documentEncoding(), TextCodec::Encoding::Windows1252);
    EXPECT_TRUE(html().contains(QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac")));
}

TEST_F(DesignViewTest, PageScriptsNeverRunAndNothingRemoteLoads)
{
    // The inline script would change the paragraph to "ran", and a failed remote image would set
    // alt to "ran" through onerror. Neither change may happen.
    load("<html><body><p id=p>x</p><script>document.getElementById('p').textContent = 'ran';</script>"
         "<img id=remote src=\"http://127.0.0.1:9/x.png\" onerror=\"this.alt='ran'\"></body></html>");
    EXPECT_EQ(control().evaluate(QStringLiteral("document.getElementById('p').textContent")).toString(),
              QStringLiteral("x"));
    EXPECT_EQ(control().evaluate(QStringLiteral("document.getElementById('remote').alt")).toString(), QString());
    EXPECT_EQ(control().evaluate(QStringLiteral("document.designMode")).toString(), QStringLiteral("on"));

    // The page never navigates away by itself.
    control().evaluate(QStringLiteral("location.href = 'file:///etc/hostname'"));
    ASSERT_TRUE(TestSupport::pageRoundTrip(control().view()->page()));
    ASSERT_TRUE(TestSupport::pageRoundTrip(control().view()->page()));
    EXPECT_EQ(control().evaluate(QStringLiteral("document.getElementById('p').textContent")).toString(),
              QStringLiteral("x"));
}

TEST(LocalAddress, OnlyLocalAddressesLoad)
{
    // file, data and qrc addresses count as local. The http, https, ftp and ws addresses below do
    // not.
    EXPECT_TRUE(LocalAddress::isLocal(QUrl(QStringLiteral("file:///tmp/a.png"))));
    EXPECT_TRUE(LocalAddress::isLocal(QUrl(QStringLiteral("data:image/png;base64,AAAA"))));
    EXPECT_TRUE(LocalAddress::isLocal(QUrl(QStringLiteral("qrc:/designview/x"))));
    EXPECT_FALSE(LocalAddress::isLocal(QUrl(QStringLiteral("http://example.org/a.png"))));
    EXPECT_FALSE(LocalAddress::isLocal(QUrl(QStringLiteral("https://example.org/a.css"))));
    EXPECT_FALSE(LocalAddress::isLocal(QUrl(QStringLiteral("ftp://example.org/a"))));
    EXPECT_FALSE(LocalAddress::isLocal(QUrl(QStringLiteral("ws://example.org/"))));
}

TEST_F(DesignViewTest, PastedHtmlKeepsItsServerBlocks)
{
    load("<html><body><p id=t>ab</p></body></html>");
    caretIn(QStringLiteral("#t"));
    // The pasted block has to come back as written inside the <b> element.
    ASSERT_TRUE(control().PasteHTML(QStringLiteral("<b><?php echo $x ?></b>")));
    EXPECT_TRUE(html().contains(QStringLiteral("<b><?php echo $x ?></b>"))) << html().toStdString();
}

TEST_F(DesignViewTest, ABlockWhereNoTokenFitsRefusesTheLoad)
{
    // The block stands right after "<", where a tag name would begin, and LoadDocument must return
    // false for such a page.
    const QString file = TestSupport::writeFile(QStringLiteral("bad.php"), "<<?php echo $tag ?> class=x>y</p>");
    EXPECT_FALSE(control().LoadDocument(file));
}

TEST_F(DesignViewTest, RelativeLinksResolveInTheDocumentsFolderAndNoBaseLeaks)
{
    // The page is written into a subfolder, so the relative image path must resolve against that
    // folder. The doctype must give standards mode, and no <base> may show up in the output.
    const QString file = load(
        "<!DOCTYPE html><html><head><title>x</title></head><body><img id=i src=\"pics/a.png\"></body></html>",
        QStringLiteral("site/page.html"));
    const QString src = control().evaluate(QStringLiteral("document.getElementById('i').src")).toString();
    EXPECT_EQ(src, QUrl::fromLocalFile(QFileInfo(file).absolutePath() + QStringLiteral("/pics/a.png")).toString());
    EXPECT_EQ(control().evaluate(QStringLiteral("document.compatMode")).toString(), QStringLiteral("CSS1Compat"));
    EXPECT_FALSE(html().contains(QStringLiteral("<base"))) << html().toStdString();

    // A <base> that the page itself contains is kept in the output.
    load("<html><head><base href=\"http://example.org/\"></head><body>x</body></html>");
    EXPECT_TRUE(html().contains(QStringLiteral("<base href=\"http://example.org/\">"))) << html().toStdString();
}

TEST_F(DesignViewTest, LargePagesLoadToo)
{
    QByteArray big = "<html><body>";
    // Beyond what the engine takes through an in-memory load (2 MB).
    const QByteArray filler(2000, 'w');
    // Each paragraph is 3 + 2000 + 18 + 5 = 2026 bytes. Starting from 12 bytes, the loop stops
    // after 1163 paragraphs, at just over 2300 KiB.
    while (big.size() < 2300 * 1024)
        big += "<p>" + filler + " <?php echo $x; ?></p>\n";
    big += "<p id=last>last</p></body></html>";
    load(big);
    EXPECT_EQ(control().evaluate(QStringLiteral("document.getElementById('last').textContent")).toString(),
              QStringLiteral("last"));
    const QString back = html();
    // Every one of the roughly 1163 blocks must come back; the count is compared with the source
    // rather than with a fixed number.
    EXPECT_EQ(back.count(QStringLiteral("<?php echo $x; ?>")), big.count("<?php echo $x; ?>"));
}
