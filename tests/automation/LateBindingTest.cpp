/*
 * Tests LateBinding's calls, member checks and property access on LateBoundHost. Member and
 * property names match in any letter case, and a call chooses the form whose argument count and
 * types fit. A form longer than the call is told that its last argument was left out. An argument
 * taken by reference is written back into a non-const list. Calls to a missing member or on a null
 * object answer false.
 */
#include "automation/LateBinding.h"

#include "vbscript/ScriptBridge.h"
#include "support/LateBoundHost.h"

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

TEST(LateBinding, MembersAndPropertiesAnswerInAnyLetterCase)
{
    LateBoundHost host;
    for (const char *name : {"Describe", "describe", "DESCRIBE"}) {
        QVariant result;
        ASSERT_TRUE(LateBinding::call(&host, QString::fromLatin1(name), QVariantList{5}, &result)) << name;
        EXPECT_EQ(result, QVariant(QStringLiteral("Describe(5)"))) << name;
    }
    EXPECT_TRUE(LateBinding::hasMember(&host, QStringLiteral("NAMEOF")));
    EXPECT_TRUE(LateBinding::hasMember(&host, QStringLiteral("caption")));
    EXPECT_EQ(LateBinding::property(&host, QStringLiteral("CAPTION")), QVariant(QStringLiteral("initial")));
    ASSERT_TRUE(LateBinding::setProperty(&host, QStringLiteral("caption"), QStringLiteral("changed")));
    EXPECT_EQ(host.caption(), QStringLiteral("changed"));
}

TEST(LateBinding, OverloadsAndArgumentsFollowTheSharedTable)
{
    LateBoundHost host;
    LateBoundHost other;
    other.setObjectName(QStringLiteral("other"));
    QObject plain;
    const struct {
        const char *name;
        QVariantList args;
        bool called;
        const char *result;
    } cases[] = {
        {"describe", {}, true, "Describe()"},
        {"describe", {QStringLiteral("12")}, true, "Describe(12)"},
        // No form takes two: the longer one learns that its last argument was left out.
        {"describe", {QStringLiteral("a"), QStringLiteral("b")}, true, "Describe(a,b,missing)"},
        {"describe", {1, 2, 3, 4}, false, ""},
        {"mark", {}, true, "mark"},
        {"Mark", {}, true, "Mark"},
        {"nameof", {QVariant::fromValue<QObject *>(&other)}, true, "other"},
        {"nameof", {QVariant()}, true, "nothing"},
        {"nameof", {QVariant::fromValue<QObject *>(&plain)}, false, ""},
        {"nameof", {QStringLiteral("other")}, false, ""},
        {"half", {QStringLiteral("9")}, true, nullptr},
    };
    for (const auto &c : cases) {
        QVariant result;
        EXPECT_EQ(LateBinding::call(&host, QString::fromLatin1(c.name), c.args, &result), c.called) << c.name;
        if (c.called && c.result) {
            EXPECT_EQ(result.toString(), QString::fromLatin1(c.result)) << c.name;
        }
    }
    // The text "9" is converted to a number, so half answers the double 4.5.
    QVariant half;
    ASSERT_TRUE(LateBinding::call(&host, QStringLiteral("HALF"), QVariantList{QStringLiteral("9")}, &half));
    EXPECT_EQ(half, QVariant(4.5));
}

TEST(LateBinding, AParameterTakenByReferenceHandsItsValueBackAndAMissingMemberFailsQuietly)
{
    LateBoundHost host;
    // A non-const list gets the reference parameter's value back, 20 becoming 40. The const list
    // below stays at 20.
    QVariantList args{20};
    ASSERT_TRUE(LateBinding::call(&host, QStringLiteral("twice"), args));
    EXPECT_EQ(args, QVariantList{40});
    const QVariantList fixed{20};
    ASSERT_TRUE(LateBinding::call(&host, QStringLiteral("Twice"), fixed));
    EXPECT_EQ(fixed, QVariantList{20});

    // A missing member and a null object both fail with false rather than an error.
    EXPECT_FALSE(LateBinding::call(&host, QStringLiteral("NoSuchMember")));
    EXPECT_FALSE(LateBinding::call(nullptr, QStringLiteral("Describe")));
    EXPECT_FALSE(LateBinding::hasMember(nullptr, QStringLiteral("Describe")));
}

} // namespace
