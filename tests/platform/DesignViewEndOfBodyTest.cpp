// Edits at the end of the body, through the real design view: the file gets
// the edit's own bytes and keeps the rest, its end tags and line ends too.
#include "DesignViewFixture.h"
#include "DesignViewTyping.h"

#include "platform/designview/DesignParams.h"

#include <QTest>
#include <QWebEngineView>

namespace {

struct EndPage {
    const char *name;
    const char *text;
    const char *lastText; // the text of the last paragraph
};

// The two pages differ only in line ends and tag case; both end with a "Last" paragraph followed
// by the body and html end tags, which must come back untouched.
const EndPage kEndPages[] = {
    {"CR LF, upper case",
     "<HTML>\r\n<HEAD>\r\n<TITLE>End</TITLE>\r\n</HEAD>\r\n<BODY>\r\n<P>First</P>\r\n<P>Last</P>\r\n</BODY>\r\n"
     "</HTML>\r\n",
     "Last"},
    {"LF, lower case",
     "<!DOCTYPE html>\n<html>\n<head>\n<title>End</title>\n</head>\n<body>\n<p>First</p>\n<p>Last</p>\n"
     "</body>\n</html>\n",
     "Last"},
};

// The three edits each made at the end of the last paragraph.
enum class EndEdit { Paragraph, Snippet, Table };

// The names only label failure messages; the trailing return covers a value outside the enum.
const char *nameOf(EndEdit edit)
{
    switch (edit) {
    case EndEdit::Paragraph: return "a new paragraph typed";
    case EndEdit::Snippet: return "a snippet pasted";
    case EndEdit::Table: return "a table inserted";
    }
    return "";
}

} // namespace

TEST_F(DesignViewTest, AnEditAtTheEndOfTheBodyChangesOnlyItsOwnBytes)
{
    // Each of the 2 × 3 runs loads its page afresh, so no edit carries into the next.
    for (const EndPage &page : kEndPages) {
        for (EndEdit edit : {EndEdit::Paragraph, EndEdit::Snippet, EndEdit::Table}) {
            const std::string what = std::string(page.name) + ", " + nameOf(edit);
            const QString original = QString::fromUtf8(page.text);
            load(page.text);
            // The caret at the end of the last paragraph, where a click below it puts it.
            ASSERT_TRUE(DesignViewTyping::focusAndSelect(
                control(), QStringLiteral("const ps = document.querySelectorAll('p'); const t = ps[ps.length - 1]"
                                          ".firstChild; const r = document.createRange(); r.setStart(t, t.length);"
                                          " r.collapse(true); return r;")))
                << what;
            // Keys must go to the view's focus proxy; without it the test stops.
            QWidget *input = control().view()->focusProxy();
            ASSERT_NE(input, nullptr);
            QString mark;
            switch (edit) {
            case EndEdit::Paragraph:
                // Return opens a new paragraph after "Last" before the words are typed.
                QTest::keyClick(input, Qt::Key_Return);
                QTest::keyClicks(input, QStringLiteral("New para"));
                mark = QStringLiteral("New para");
                break;
            case EndEdit::Snippet:
                ASSERT_TRUE(control().PasteHTML(QStringLiteral("<b>snippet</b>")));
                mark = QStringLiteral("<b>snippet</b>");
                break;
            case EndEdit::Table: {
                // One row of two cells, passed to the command as a QObject pointer in the variant.
                InsertTableParam param;
                param.setNumRows(1);
                param.setNumCols(2);
                ASSERT_TRUE(control()
                                .ExecCommand(DesignCmd::InsertTable, DesignCmd::DontPromptUser,
                                             QVariant::fromValue<QObject *>(&param))
                                .toBool());
                mark = QStringLiteral("<td>");
                break;
            }
            }
            const QString merged = html();
            // What stands before the edit and after it is the file's own.
            const QString before = original.left(original.indexOf(QString::fromUtf8(page.lastText))
                                                 + qsizetype(qstrlen(page.lastText)));
            const qsizetype closing = original.indexOf(QLatin1String("</p>"), 0, Qt::CaseInsensitive);
            // The second "</p>" closes "Last", since the first closes "First"; the
            // case-insensitive search also finds "</P>". In the LF page, after is
            // "\n</body>\n</html>\n".
            const qsizetype tailFrom = original.indexOf(QLatin1String("</p>"), closing + 1, Qt::CaseInsensitive) + 4;
            const QString after = original.mid(tailFrom);
            EXPECT_TRUE(merged.startsWith(before)) << what << "\n" << merged.toStdString();
            EXPECT_TRUE(merged.endsWith(after)) << what << "\n" << merged.toStdString();
            // The edit itself, and nothing of the page's frame with it.
            ASSERT_GE(merged.size(), before.size() + after.size()) << what << "\n" << merged.toStdString();
            // What remains between the two holds the edit and the last paragraph's end tag.
            const QString middle = merged.mid(before.size(), merged.size() - before.size() - after.size());
            EXPECT_TRUE(middle.contains(mark)) << what << "\n" << merged.toStdString();
            EXPECT_FALSE(middle.contains(QLatin1String("</body"), Qt::CaseInsensitive)) << what << "\n"
                                                                                        << merged.toStdString();
            // No newline may appear there, so every LF or CR LF of the file must lie in the
            // untouched before and after.
            EXPECT_FALSE(middle.contains(QLatin1Char('\n'))) << what << "\n" << merged.toStdString();
        }
    }
}
