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
        {"hello", true, true, "\n-> hello\n"},
        {"a\rb", false, false, "ab\n"},
        {"a\r\n", false, false, "a\n\n"},
        {"\t", false, false, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StatusLineText(c.text, c.ifBreak, c.ifPrompt), c.added) << c.text.toStdString();
}

TEST(StatusLineText, TheBoxShowsEachStatusOnALineOfItsOwn)
{
    OutputBox box;
    box.AppendOutput(StatusLineText("first", false, true));
    box.AppendOutput(StatusLineText("second", true, false));
    EXPECT_EQ(box.Text(), "-> first\n\nsecond\n");
}
