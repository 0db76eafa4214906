#include "TestSupport.h"

#include "panes/OutputBox.h"

#include <gtest/gtest.h>

using namespace Dalvex;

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
