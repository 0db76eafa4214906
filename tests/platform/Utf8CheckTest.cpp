/*
 * Runs one table of byte strings through TextCodec::isValidUtf8 and through the incremental
 * Utf8Checker, and both must give the expected verdict. With the checker, a false from feed is
 * taken as invalid, and otherwise isValid gives the verdict after the last block. A sequence still
 * open at the end, as in the Truncated case, must therefore be rejected even though every block
 * was accepted.
 */
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

namespace {

// One named input and whether it is well-formed UTF-8. The name becomes the name of the generated
// test.
struct Utf8Case {
    const char *name;
    QByteArray bytes;
    bool valid;
};

class Utf8CheckTest : public testing::TestWithParam<Utf8Case>
{};

TEST_P(Utf8CheckTest, AcceptsOnlyWellFormedUtf8)
{
    EXPECT_EQ(TextCodec::isValidUtf8(GetParam().bytes), GetParam().valid);
}

// The same verdict when the bytes arrive in blocks, cut at every place and
// also one byte at a time, so that each sequence is split between blocks.
TEST_P(Utf8CheckTest, GivesTheSameVerdictBlockByBlock)
{
    const QByteArray &bytes = GetParam().bytes;
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        TextCodec::Utf8Checker checker;
        // Because of the &&, a first block that is refused skips the second. Cut 0 and cut size
        // each feed one empty block, which must not change the verdict.
        const bool fed = checker.feed(bytes.constData(), cut)
                         && checker.feed(bytes.constData() + cut, bytes.size() - cut);
        EXPECT_EQ(fed && checker.isValid(), GetParam().valid);
    }
    TextCodec::Utf8Checker bytewise;
    bool fed = true;
    // Feeding stops at the first refused byte, and that refusal alone makes the result invalid.
    for (qsizetype at = 0; at < bytes.size() && fed; ++at)
        fed = bytewise.feed(bytes.constData() + at, 1);
    EXPECT_EQ(fed && bytewise.isValid(), GetParam().valid);
}

// Besides valid one- to four-byte forms and a long ASCII run, the cases are named for the rule
// they break: overlong forms, a surrogate, a value above the Unicode range, a truncated sequence,
// and stray or wrong continuation bytes.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8CheckTest,
    testing::Values(Utf8Case{"Empty", QByteArray(), true}, Utf8Case{"LongAscii", QByteArray(1000, 'a') + "xyz", true},
                    Utf8Case{"TwoThreeFourBytes", QByteArray("\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"), true},
                    Utf8Case{"AfterAsciiBlock", QByteArray("abcdefgh\xc3\xa9"), true},
                    Utf8Case{"Windows1252", QByteArray("caf\xe9"), false},
                    Utf8Case{"Overlong", QByteArray("\xc0\xaf"), false},
                    Utf8Case{"OverlongThree", QByteArray("\xe0\x80\xaf"), false},
                    Utf8Case{"Surrogate", QByteArray("\xed\xa0\x80"), false},
                    Utf8Case{"AboveUnicode", QByteArray("\xf4\x90\x80\x80"), false},
                    Utf8Case{"Truncated", QByteArray("ab\xe2\x82"), false},
                    Utf8Case{"LoneContinuation", QByteArray("a\x80z"), false},
                    Utf8Case{"BadContinuation", QByteArray("\xe2\x28\xa1"), false}),
    [](const testing::TestParamInfo<Utf8Case> &info) { return info.param.name; });

} // namespace
