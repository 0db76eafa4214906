/*
 * Tests CallByName and HasMember on LateBoundHost. Member names match in any letter case, the
 * arguments pick the overload, and an exact spelling wins when two methods differ only in case. A
 * null object, a missing name or a property name makes both report false without calling anything.
 * host.calls records each call made.
 */
#include "core/CallByName.h"

#include "support/LateBoundHost.h"

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

TEST(CallByName, MembersAreCalledInAnyLetterCase)
{
    LateBoundHost host;
    QString result;
    for (const char *name : {"Describe", "describe", "DESCRIBE"}) {
        ASSERT_TRUE(CallByName(&host, name, Q_RETURN_ARG(QString, result), Q_ARG(int, 3))) << name;
        EXPECT_EQ(result, QStringLiteral("Describe(3)")) << name;
    }
    EXPECT_TRUE(HasMember(&host, "nameof"));
    // One call per spelling. HasMember adds nothing to calls.
    EXPECT_EQ(host.calls.size(), 3);
}

TEST(CallByName, TheArgumentsChooseTheOverloadAndTheSpellingChoosesBetweenNamesOfOneLetterCase)
{
    LateBoundHost host;
    LateBoundHost other;
    other.setObjectName(QStringLiteral("other"));
    ASSERT_TRUE(CallByName(&host, "describe"));
    ASSERT_TRUE(CallByName(&host, "DESCRIBE", Q_ARG(QString, QStringLiteral("a")), Q_ARG(QString, QStringLiteral("b")),
                           Q_ARG(QVariant, QVariant(1))));
    ASSERT_TRUE(CallByName(&host, "nameof", Q_ARG(LateBoundHost *, &other)));
    // "mark" and "Mark" reach different methods, as the recorded calls show.
    ASSERT_TRUE(CallByName(&host, "mark"));
    ASSERT_TRUE(CallByName(&host, "Mark"));
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("Describe()"), QStringLiteral("Describe(a,b,1)"),
                                       QStringLiteral("other"), QStringLiteral("mark"), QStringLiteral("Mark")}));
}

TEST(CallByName, AMissingMemberOrWindowFailsQuietly)
{
    LateBoundHost host;
    EXPECT_FALSE(CallByName(&host, "NoSuchMember"));
    EXPECT_FALSE(CallByName(nullptr, "Describe"));
    EXPECT_FALSE(HasMember(nullptr, "Describe"));
    // A property is no method to call.
    EXPECT_FALSE(HasMember(&host, "Caption"));
    EXPECT_FALSE(CallByName(&host, "caption"));
    EXPECT_TRUE(host.calls.isEmpty());
}

} // namespace
