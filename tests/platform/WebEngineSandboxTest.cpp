// When the programs switch the web engine's sandbox off themselves: only as
// root, and only where the person has not switched it off already.
#include "platform/WebEngineStart.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

TEST(WebEngineSandbox, SwitchedOffOnlyForRootAndOnlyWhereNothingSwitchedItOffAlready)
{
    struct Case {
        const char *what;
        bool root;
        bool variableSet;
        QByteArray flags;
        bool switchedOff;
    } cases[] = {
        {"root, nothing set", true, false, "", true},
        {"root, other flags", true, false, "--enable-logging --v=1", true},
        {"root, a flag that only begins alike", true, false, "--no-sandboxes", true},
        {"root, the variable set", true, true, "", false},
        {"root, the flag given", true, false, "--enable-logging  --no-sandbox", false},
        {"not root", false, false, "", false},
        {"not root, the flag given", false, false, "--no-sandbox", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WebEngineStart::sandboxMustBeSwitchedOff(c.root, c.variableSet, c.flags), c.switchedOff) << c.what;
}

} // namespace
