// Pages of every shape people keep on their servers, through the real design
// view: a visit without an edit gives the file back byte for byte, and one
// edit changes only the lines of the element edited, every server block in
// its place.
#include "DesignViewFixture.h"
#include "DesignViewTyping.h"

#include "platform/TextCodec.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QWebEngineView>

namespace {

const QString kCorpus = QStringLiteral(DESIGNVIEW_CORPUS_DIR);

const char *const kPages[] = {
    "tricky.php",     "attributes.php", "orders.asp", "listing.jsp", "conditional.html", "preformatted.html",
    "uppercase.html", "entities.html",  "crlf.html",  "cp1252.html", "fragment.html",    "lists.html",
};

// About a megabyte of sections like the pages above, server blocks in every
// section; its first section holds the elements the edits aim at.
QByteArray bigPage()
{
    QByteArray page = "<?php require 'big.php'; ?>\n<!DOCTYPE html>\n<html>\n<head>\n<title><?= $t ?></title>\n"
                      "</head>\n<body>\n<h2 id=\"heading\">Big page</h2>\n"
                      "<p id=\"target\">The first paragraph of a very long page.</p>\n"
                      "<table id=\"grid\">\n<tr id=\"static\"><td>a</td><td>b</td></tr>\n</table>\n";
    for (int n = 0; page.size() < 1024 * 1024; ++n) {
        const QByteArray i = QByteArray::number(n);
        page += "<H3>Section " + i + "</H3>\n<P class=s" + i + ">Text of section " + i
                + " with caf&eacute; &amp; <?= $x[" + i
                + "] ?> inside,\n  and a second line.\n"
                  "<table>\n<?php foreach ($r as $v): ?><tr><td><?= $v ?></td><td title='<?= \"a>b\" ?>'>"
                + i + "</td></tr><?php endforeach; ?>\n</table>\n";
    }
    return page + "</body>\n</html>\n";
}

QByteArray pageBytes(const QString &name)
{
    if (name == QLatin1String("big.php"))
        return bigPage();
    return TestSupport::readFile(QDir(kCorpus).filePath(name));
}

QStringList serverBlocks(const QString &text)
{
    static const QRegularExpression block(QStringLiteral("<\\?.*?\\?>|<%.*?%>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QStringList blocks;
    for (auto it = block.globalMatch(text); it.hasNext();)
        blocks << it.next().captured();
    return blocks;
}

struct LineChange {
    int first = 0;       // first changed line of the original
    int endOriginal = 0; // one past its last changed line
    int endResult = 0;   // one past the last changed line of the result
};

LineChange changedLines(const QStringList &original, const QStringList &result)
{
    LineChange change;
    const int n = int(std::min(original.size(), result.size()));
    while (change.first < n && original[change.first] == result[change.first])
        ++change.first;
    int tail = 0;
    while (tail < n - change.first && original[original.size() - 1 - tail] == result[result.size() - 1 - tail])
        ++tail;
    change.endOriginal = int(original.size()) - tail;
    change.endResult = int(result.size()) - tail;
    return change;
}

int lineOf(const QStringList &lines, const QString &id)
{
    const QRegularExpression pattern(QStringLiteral("id=[\"']?%1\\b").arg(id),
                                     QRegularExpression::CaseInsensitiveOption);
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(pattern))
            return i;
    return -1;
}

} // namespace

class DesignViewCorpus : public DesignViewTest
{
protected:
    // Loads a page of the corpus; its text as the design view read it.
    QString loadPage(const QString &name)
    {
        const QByteArray bytes = pageBytes(name);
        EXPECT_FALSE(bytes.isEmpty()) << "missing page " << name.toStdString();
        load(bytes, QStringLiteral("corpus/") + name);
        return TextCodec::decode(bytes).text;
    }

    void selectWord(const QString &css, bool last)
    {
        ASSERT_TRUE(DesignViewTyping::focusAndSelect(
            control(),
            QStringLiteral(
                "const e = document.querySelector('%1');"
                " const w = document.createTreeWalker(e, NodeFilter.SHOW_TEXT); let n, t = null;"
                " while ((n = w.nextNode())) { if (/[A-Za-z]{4,}/.test(n.data)) { t = n; if (!%2) break; } }"
                " const words = [...t.data.matchAll(/[A-Za-z]{4,}/g)]; const m = %2 ? words[words.length - 1] : "
                "words[0];"
                " const r = document.createRange(); r.setStart(t, m.index); r.setEnd(t, m.index + m[0].length);"
                " return r;")
                .arg(css, last ? QStringLiteral("true") : QStringLiteral("false"))));
    }

    void caretAtTextEnd(const QString &css)
    {
        ASSERT_TRUE(DesignViewTyping::focusAndSelect(
            control(), QStringLiteral("const e = document.querySelector('%1');"
                                      " const w = document.createTreeWalker(e, NodeFilter.SHOW_TEXT); let n, t = null;"
                                      " while ((n = w.nextNode())) if (n.data.trim()) t = n;"
                                      " const r = document.createRange(); r.setStart(t, t.data.trimEnd().length);"
                                      " r.collapse(true); return r;")
                           .arg(css)));
    }

    // How often text stands in the page's text (no-break spaces read as blanks).
    int occurrences(const QString &text)
    {
        QString quoted = text;
        quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
        return run(QStringLiteral("document.body.textContent.replace(/\\u00a0/g, ' ').split('%1').length - 1")
                       .arg(quoted))
            .toInt();
    }

    // Types text into the page and waits until the page holds it: keys reach
    // the page's process later than the next script would.
    void typeText(const QString &text)
    {
        const int before = occurrences(text);
        control().SetFocus();
        QWidget *input = control().view()->focusProxy();
        ASSERT_NE(input, nullptr);
        QTest::keyClicks(input, text);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return occurrences(text) > before; }, TestSupport::kProgramCeilingMs))
            << "the page never showed the typed " << text.toStdString();
    }
};

TEST_F(DesignViewCorpus, AVisitWithoutAnEditGivesEveryPageBackByteForByte)
{
    QStringList pages;
    for (const char *page : kPages)
        pages << QString::fromLatin1(page);
    pages << QStringLiteral("big.php");
    for (const QString &name : pages) {
        const QString original = loadPage(name);
        caretIn(QStringLiteral("#target")); // looked at, clicked into, not changed
        const QString back = html();
        EXPECT_EQ(back, original) << name.toStdString();
        EXPECT_EQ(TextCodec::encode(back, control().documentEncoding()), pageBytes(name)) << name.toStdString();
    }
}

namespace {

enum class Edit { TypeWord, Bold, Link, HeadingLevel, TableCommand };

struct EditRow {
    Edit edit;
    int command;         // the table command
    const char *element; // the id of the element edited
    const char *shows;   // what the result holds afterwards
    int lines;           // how many lines the edited stretch has afterwards (-1: as many as the table had)
};

// The table commands act on the first cell of the row with the id "static".
const EditRow kEdits[] = {
    {Edit::TypeWord, 0, "target", " more", 1},
    {Edit::Bold, 0, "target", "<b>", 1},
    {Edit::Link, 0, "target", "<a href=\"link.html\">", 1},
    {Edit::HeadingLevel, 0, "heading", "<h3", 1},
    {Edit::TableCommand, DesignCmd::DeleteRows, "static", "", 0},
    {Edit::TableCommand, DesignCmd::InsertRow, "static", "&nbsp;</t", 1},
    {Edit::TableCommand, DesignCmd::InsertCell, "static", "&nbsp;</t", 1},
    {Edit::TableCommand, DesignCmd::DeleteCells, "static", "", 1},
    {Edit::TableCommand, DesignCmd::MergeCells, "static", "colspan=\"2\"", 1},
    {Edit::TableCommand, DesignCmd::InsertCol, "grid", "&nbsp;</t", -1},
    {Edit::TableCommand, DesignCmd::SplitCell, "grid", "colspan=\"2\"", -1},
};

// The line that ends the element starting on line `from`: its own line, or
// for a table, the line of its end tag.
int lastLineOf(const QStringList &lines, int from, const EditRow &row)
{
    if (row.lines >= 0)
        return from;
    for (int i = from; i < lines.size(); ++i)
        if (lines[i].contains(QLatin1String("</table"), Qt::CaseInsensitive))
            return i;
    return int(lines.size()) - 1;
}

} // namespace

TEST_F(DesignViewCorpus, OneEditChangesOnlyTheEditedElementsLines)
{
    const QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
    QStringList pages;
    for (const char *page : kPages)
        pages << QString::fromLatin1(page);
    pages << QStringLiteral("big.php");
    for (const QString &name : pages) {
        for (const EditRow &row : kEdits) {
            if (name == QLatin1String("big.php") && row.edit != Edit::TypeWord && row.edit != Edit::Bold)
                continue; // one page of a megabyte is slow enough to load twice
            const std::string what = name.toStdString() + " / " + row.element + " / " + std::to_string(int(row.edit))
                                     + " / " + std::to_string(row.command);
            const QString original = loadPage(name);
            switch (row.edit) {
            case Edit::TypeWord:
                caretAtTextEnd(QStringLiteral("#target"));
                typeText(QStringLiteral(" more"));
                break;
            case Edit::Bold:
                selectWord(QStringLiteral("#target"), false);
                EXPECT_TRUE(control().ExecCommand(DesignCmd::Bold, DesignCmd::DontPromptUser).toBool()) << what;
                break;
            case Edit::TableCommand:
                caretIn(QStringLiteral("#static > *"));
                EXPECT_TRUE(control().ExecCommand(row.command, DesignCmd::DontPromptUser).toBool()) << what;
                break;
            case Edit::Link:
                selectWord(QStringLiteral("#target"), true);
                EXPECT_TRUE(
                    control()
                        .ExecCommand(DesignCmd::Hyperlink, DesignCmd::DontPromptUser, QStringLiteral("link.html"))
                        .toBool())
                    << what;
                break;
            case Edit::HeadingLevel:
                caretIn(QStringLiteral("#heading"));
                EXPECT_TRUE(
                    control()
                        .ExecCommand(DesignCmd::SetBlockFormat, DesignCmd::DontPromptUser, QStringLiteral("Heading 3"))
                        .toBool())
                    << what;
                break;
            }
            const QString result = html();
            EXPECT_TRUE(result.contains(QString::fromUtf8(row.shows), Qt::CaseInsensitive)) << what << "\n"
                                                                                            << result.toStdString();
            const QStringList before = original.split(QLatin1Char('\n'));
            const QStringList after = result.split(QLatin1Char('\n'));
            const int line = lineOf(before, QString::fromLatin1(row.element));
            ASSERT_GE(line, 0) << what;
            const int last = lastLineOf(before, line, row);
            const LineChange change = changedLines(before, after);
            EXPECT_GE(change.first, line) << what << "\n" << result.toStdString();
            EXPECT_LE(change.endOriginal, last + 1) << what << "\n" << result.toStdString();
            EXPECT_LE(change.endResult - change.first, row.lines >= 0 ? row.lines : last + 1 - line)
                << what << "\n"
                << result.toStdString();
            if (row.edit == Edit::HeadingLevel && line < after.size()) {
                // only the tag name changed: the attributes keep their spelling
                const QRegularExpression level(QStringLiteral("<(/?)h2\\b"), QRegularExpression::CaseInsensitiveOption);
                EXPECT_EQ(after[line], QString(before[line]).replace(level, QStringLiteral("<\\1h3"))) << what;
            }
            // Every server block stays, in the same order; those outside the
            // changed lines are in lines that did not change at all.
            EXPECT_EQ(serverBlocks(result), serverBlocks(original)) << what;
            if (!php.isEmpty() && name.endsWith(QLatin1String(".php"))) {
                const QString file = TestSupport::writeFile(QStringLiteral("lint.php"), result.toUtf8());
                QProcess lint;
                lint.start(php, {QStringLiteral("-l"), file});
                ASSERT_TRUE(lint.waitForFinished(TestSupport::kProgramCeilingMs));
                EXPECT_EQ(lint.exitCode(), 0) << what << lint.readAll().toStdString();
            }
        }
    }
}

// The page of the report: a loop of rows inside a table, a block with double
// quotes in a single-quoted attribute, <html> and <head> on lines of their own.
TEST_F(DesignViewCorpus, TheTrickyPageComesBackWithOnlyTheTypedWords)
{
    const QString original = loadPage(QStringLiteral("tricky.php"));
    caretAtTextEnd(QStringLiteral("#target"));
    typeText(QStringLiteral(" more"));
    QString expected = original;
    expected.replace(QStringLiteral("the rows below."), QStringLiteral("the rows below. more"));
    EXPECT_EQ(html(), expected);
}

// A blank typed at the start of a block has to stay visible; one typed
// between words goes in as a plain blank.
TEST_F(DesignViewCorpus, TypedBlanksStayBlanksWhereHtmlKeepsThem)
{
    const QString original = loadPage(QStringLiteral("fragment.html"));
    caretIn(QStringLiteral("#target"));
    typeText(QStringLiteral(" Lead"));
    caretAtTextEnd(QStringLiteral("#target"));
    typeText(QStringLiteral(" tail words"));
    const QString result = html();
    EXPECT_TRUE(result.contains(QStringLiteral("head. tail words</p>"))) << result.toStdString();
    EXPECT_FALSE(result.contains(QStringLiteral("&nbsp;tail"))) << result.toStdString();
    EXPECT_TRUE(result.contains(QStringLiteral("<p id=\"target\">&nbsp;Lead"))) << result.toStdString();
}
