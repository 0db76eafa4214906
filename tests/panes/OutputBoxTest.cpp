/*
 * Checks how status text becomes output lines and how the output box caps its length.
 * StatusLineText builds the text one status adds, and AppendOutput feeds text to the box. The
 * limit tests feed numbered lines in chunks, calling flushPending after each as one pass of the
 * event loop. They then check which lines stay, the single note about dropped lines and where the
 * cursor ends.
 */
#include "TestSupport.h"

#include "panes/OutputBox.h"

#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Dalvex;

// A break puts a newline before the text and a prompt puts "-> " before it. Carriage returns are
// removed, a newline ends the added text, and a lone tab adds nothing.
TEST(StatusLineText, EndsTheLineAndMarksBreaksAndPrompts)
{
    struct Case {
        QString text;
        bool ifBreak;
        bool ifPrompt;
        QString added;
    } cases[] = {
        // The main window's own cases are in tests/mainwindow/PutStatusTest.cpp.
        {QStringLiteral("hello"), true, true, QStringLiteral("\n-> hello\n")},
        {QStringLiteral("a\rb"), false, false, QStringLiteral("ab\n")},
        {QStringLiteral("a\r\n"), false, false, QStringLiteral("a\n\n")},
        {QStringLiteral("\t"), false, false, QStringLiteral("")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StatusLineText(c.text, c.ifBreak, c.ifPrompt), c.added) << c.text.toStdString();
}

TEST(StatusLineText, TheBoxShowsEachStatusOnALineOfItsOwn)
{
    OutputBox box;
    box.AppendOutput(StatusLineText(QStringLiteral("first"), false, true));
    box.AppendOutput(StatusLineText(QStringLiteral("second"), true, false));
    EXPECT_EQ(box.Text(), QStringLiteral("-> first\n\nsecond\n"));
}

namespace {

QString numberedLines(int from, int count)
{
    QString text;
    for (int i = from; i < from + count; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    return text;
}

} // namespace

// A command that prints without end does not grow the box without end: it
// keeps the newest lines, as a terminal does, and its first line says once
// that older ones were dropped.
TEST(OutputBoxLimit, KeepsTheNewestLinesAndSaysOnceThatOlderOnesWentAway)
{
    constexpr int kMax = OutputBox::kMaxLines;
    struct Case {
        const char *what;
        int total;
        int chunk; // lines that come in one pass of the event loop
        bool dropped;
    } cases[] = {
        {"exactly as many lines as the box keeps", kMax, 50000, false},
        {"a few more lines, a pass at a time", kMax + 2500, 1000, true},
        {"far more lines in one pass", 2 * kMax + 7000, 2 * kMax + 7000, true},
        {"far more lines, a pass at a time", 3 * kMax + 10, 70000, true},
    };
    for (const Case &c : cases) {
        OutputBox box;
        for (int at = 0; at < c.total; at += c.chunk) {
            box.AppendOutput(numberedLines(at, std::min(c.chunk, c.total - at)));
            box.flushPending();
        }
        const QStringList lines = box.Text().split(QLatin1Char('\n'));
        const int kept = std::min(c.total, kMax);
        ASSERT_EQ(lines.size(), kept + (c.dropped ? 1 : 0) + 1) << c.what; // the empty end
        EXPECT_EQ(lines.count(OutputBox::droppedNote()), c.dropped ? 1 : 0) << c.what;
        if (c.dropped) {
            EXPECT_EQ(lines.first(), OutputBox::droppedNote()) << c.what;
        }
        const int first = c.dropped ? 1 : 0;
        EXPECT_EQ(lines.at(first), QStringLiteral("line %1").arg(c.total - kept)) << c.what;
        EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("line %1").arg(c.total - 1)) << c.what;
        // The cursor must sit at the end of the text; characterCount counts one more than the text
        // holds, hence the minus one.
        EXPECT_EQ(box.textCursor().position(), box.document()->characterCount() - 1) << c.what;
    }
    EXPECT_EQ(OutputBox::droppedNote(),
              QStringLiteral("[The output keeps its last 200,000 lines: older lines were dropped.]"));
}

// Clearing also resets the dropped-lines state, so text added afterwards comes without the note.
TEST(OutputBoxLimit, EmptyingTheBoxStartsAfresh)
{
    OutputBox box;
    box.AppendOutput(numberedLines(0, OutputBox::kMaxLines + 1));
    box.flushPending();
    ASSERT_TRUE(box.Text().startsWith(OutputBox::droppedNote()));
    box.ClearOutput();
    box.AppendOutput(QStringLiteral("fresh\n"));
    EXPECT_EQ(box.Text(), QStringLiteral("fresh\n"));
}
