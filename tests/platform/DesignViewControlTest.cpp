/*
 * A quick end-to-end check: Bold on a paragraph's whole contents turns from Enabled to Latched,
 * wraps the text in <b> and marks the control dirty.
 */
#include "DesignViewFixture.h"

#include "platform/designview/DesignParams.h"

using namespace DesignCmd;

TEST_F(DesignViewTest, SmokeBoldRoundTrip)
{
    load("<!DOCTYPE html><html><head><title>t</title></head><body><p id=a>Hello world</p></body></html>");
    selectContents(QStringLiteral("#a"));
    EXPECT_EQ(control().QueryStatus(Bold), Enabled);
    EXPECT_TRUE(control().ExecCommand(Bold, DontPromptUser).toBool());
    EXPECT_EQ(control().QueryStatus(Bold), Latched);
    EXPECT_TRUE(html().contains(QStringLiteral("<b>Hello world</b>"))) << html().toStdString();
    EXPECT_TRUE(control().IsDirty());
}
