// The character search without regard to case: what it finds (letters of
// the Windows-1252 table folded, every other byte as it is), what it costs
// (each byte of the file compared a few times, however long the text and
// however much of it the file repeats), and that a long search of any kind
// is done in slices that find a hit across their borders and that Esc stops.
#include "EditorFixture.h"

#include "binaryeditor/ByteSearch.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <cstdint>

using namespace Tarvik;

using TestSupport::dialogs;

namespace {

const QString kEnd = QStringLiteral("\r\n\r\nSearched to end.");

QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}

// The search as the definition reads: the first start at or after `from`
// where every byte folds to the pattern's folded byte.
std::int64_t plainCaseless(const QByteArray &data, const QByteArray &pattern, std::int64_t from)
{
    const std::int64_t n = pattern.size();
    if (n == 0 || from < 0)
        return -1;
    for (std::int64_t at = from; at + n <= data.size(); ++at) {
        std::int64_t k = 0;
        while (k < n
               && BinEditor::foldCase(static_cast<unsigned char>(data.at(at + k)))
                      == BinEditor::foldCase(static_cast<unsigned char>(pattern.at(k))))
            ++k;
        if (k == n)
            return at;
    }
    return -1;
}

// A search of a table of cases: its text and options.
struct Search {
    const char *what;
    QString text;
    bool hex;
    bool exact;
};

// The search text and its options, as the Find dialog sets them.
void chooseSearch(OpenEditor &e, const Search &search)
{
    e.window.setSearchHex(search.hex);
    e.window.setSearchText(search.text);
    e.window.setSearchCaseSensitive(search.exact);
}

constexpr std::int64_t kMegabyte = std::int64_t(1) << 20;

} // namespace

TEST(CaselessSearch, FoldsTheLettersOfTheTableAndNothingElse)
{
    struct Case {
        const char *what;
        QByteArray data;
        QByteArray pattern;
        std::int64_t from;
        std::int64_t expected;
    } cases[] = {
        {"mixed case", "xxHeLLo", "hello", 0, 2},
        {"upper text, lower bytes", "xxhello", "HELLO", 0, 2},
        {"from past the only hit", "xxHeLLo", "HELLO", 3, -1},
        {"from on the hit", "xxHeLLo", "HELLO", 2, 2},
        {"digits and signs as they are", "a1-b", "A1-B", 0, 0},
        {"'[' is not '{'", "x{", "x[", 0, -1},
        {"'@' is not '`'", "`", "@", 0, -1},
        {"'^' is not '~'", "~", "^", 0, -1},
        {"e acute finds E acute", bytesOf({'x', 0xC9}), bytesOf({'X', 0xE9}), 0, 0},
        {"a grave finds A grave", bytesOf({0xE0}), bytesOf({0xC0}), 0, 0},
        {"division sign is not multiplication sign", bytesOf({0xD7}), bytesOf({0xF7}), 0, -1},
        {"multiplication sign is not division sign", bytesOf({0xF7}), bytesOf({0xD7}), 0, -1},
        {"y diaeresis finds its capital", bytesOf({'z', 0x9F}), bytesOf({'Z', 0xFF}), 0, 0},
        {"capital Y diaeresis finds the small one", bytesOf({0xFF}), bytesOf({0x9F}), 0, 0},
        {"s caron", bytesOf({0x8A}), bytesOf({0x9A}), 0, 0},
        {"oe", bytesOf({0x9C}), bytesOf({0x8C}), 0, 0},
        {"z caron", bytesOf({0x9E}), bytesOf({0x8E}), 0, 0},
        {"sharp s stays", bytesOf({0xDF}), bytesOf({0xFF}), 0, -1},
        {"micro sign stays", bytesOf({0xB5}), bytesOf({0x95}), 0, -1},
        {"NUL bytes", QByteArray("\0A\0b", 4), QByteArray("\0B", 2), 0, 2},
        {"a partial match falls back", "aaab", "AAB", 0, 1},
        {"a repeated start falls back", "AbAbAbC", "abABc", 0, 2},
        {"hit at the very end", "xxxxAB", "ab", 0, 4},
        {"text longer than the bytes", "ab", "abc", 0, -1},
        {"from at the end", "abc", "c", 3, -1},
        {"from before the start", "abc", "a", -1, -1},
        {"empty text", "abc", "", 0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BinEditor::findBytesCaseless(c.data.constData(), c.data.size(), c.pattern, c.from), c.expected);
        EXPECT_EQ(plainCaseless(c.data, c.pattern, c.from), c.expected);
    }
}

TEST(CaselessSearch, FindsWhatTheDefinitionFindsInRandomBytes)
{
    // Bytes that fold to one another, bytes that do not, and bytes beside them.
    const QByteArray alphabet = bytesOf({'a', 'A', 'b', 'B', '[', '{', 0xC9, 0xE9, 0xD7, 0xF7, 0x9F, 0xFF, 0x8A, 0x9A});
    QRandomGenerator random(72);
    auto pick = [&](qsizetype length, int letters) {
        QByteArray bytes;
        for (qsizetype k = 0; k < length; ++k)
            bytes.append(alphabet.at(random.bounded(letters)));
        return bytes;
    };
    for (int round = 0; round < 300; ++round) {
        const int letters = 2 + random.bounded(int(alphabet.size()) - 1);
        const QByteArray data = pick(random.bounded(1, 200), letters);
        QByteArray pattern = pick(random.bounded(1, 9), letters);
        if (round % 3 == 0 && data.size() > 4) // a text that is there
            pattern = data.mid(random.bounded(int(data.size()) - 4), random.bounded(1, 5));
        const BinEditor::CaselessPattern caseless(pattern);
        for (std::int64_t from = 0; from <= data.size(); ++from) {
            ASSERT_EQ(caseless.findIn(data.constData(), data.size(), from), plainCaseless(data, pattern, from))
                << "data " << data.toHex().toStdString() << " text " << pattern.toHex().toStdString() << " from "
                << from;
        }
    }
}

TEST(CaselessSearch, EachByteIsComparedAFewTimesHoweverLongTheText)
{
    // A file that repeats the text's start: "a" x 2000 then "b" over 4 MB of
    // "a" took 2000 comparisons a byte.
    QByteArray lower(4 * kMegabyte, 'a');
    QByteArray mixed = lower;
    for (qsizetype k = 0; k < mixed.size(); k += 2)
        mixed[k] = 'A';
    struct Case {
        const char *what;
        const QByteArray &data;
        QByteArray pattern;
    } cases[] = {
        {"a x 2000, b", lower, QByteArray(2000, 'a') + 'b'},
        {"A x 2000, b over aAaA", mixed, QByteArray(2000, 'A') + 'b'},
        {"the longest text the box takes", lower, QByteArray(32766, 'A') + 'B'},
        {"ab x 1000, c over aaaa", lower, QByteArray("ab").repeated(1000) + 'c'},
        {"aaab x 500 over aaaa", lower, QByteArray("aaab").repeated(500)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const BinEditor::CaselessPattern caseless(c.pattern);
        std::int64_t comparisons = 0;
        EXPECT_EQ(caseless.findIn(c.data.constData(), c.data.size(), 0, &comparisons), -1);
        EXPECT_LE(comparisons, 3 * c.data.size()) << comparisons;
        EXPECT_GT(comparisons, 0);
    }
    // A hit at the end costs no more.
    QByteArray ending = lower;
    ending[ending.size() - 1] = 'B';
    const QByteArray pattern = QByteArray(2000, 'A') + 'b';
    std::int64_t comparisons = 0;
    EXPECT_EQ(BinEditor::CaselessPattern(pattern).findIn(ending.constData(), ending.size(), 0, &comparisons),
              ending.size() - pattern.size());
    EXPECT_LE(comparisons, 3 * ending.size()) << comparisons;
}

TEST(CaselessSearch, TheWindowFindsHitsAcrossTheBordersOfItsSlices)
{
    // "NeedLE" across each of the first two megabyte borders and at the end.
    QByteArray bytes(3 * kMegabyte, 'x');
    const QByteArray needle("NeedLE");
    const std::int64_t hits[] = {kMegabyte - 3, 2 * kMegabyte - 1, bytes.size() - needle.size()};
    for (const std::int64_t at : hits)
        bytes.replace(at, needle.size(), needle);
    OpenEditor e(bytes);
    ASSERT_TRUE(e.started);
    const Search cases[] = {
        {"without case", QStringLiteral("needle"), false, false},
        {"with case", QStringLiteral("NeedLE"), false, true},
        {"hex", QStringLiteral("4E 65 65 64 4C 45"), true, false},
    };
    for (const Search &c : cases) {
        SCOPED_TRACE(c.what);
        chooseSearch(e, c);
        e.window.cmdSearchFromStart_Click();
        EXPECT_EQ(e.s().LastFoundPos, hits[0] + 1);
        for (const std::int64_t at : {hits[1], hits[2]}) {
            e.window.cmdSearchOrFindNext_Click();
            EXPECT_EQ(e.s().LastFoundPos, at + 1);
        }
        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), kEnd);
        e.window.cmdSearchOrFindNext_Click();
        EXPECT_EQ(dialogs().pendingCount(), 0);
    }
}

TEST(CaselessSearch, EscStopsALongSearchWhichThenStartsAgainWhereItWas)
{
    OpenEditor e(QByteArray(8 * kMegabyte, 'a'));
    ASSERT_TRUE(e.started);
    // Every slice looks at the window's events.
    e.window.setSearchLookMs(0);
    const QString fileName = e.window.statusText(1);
    const Search cases[] = {
        {"without case", QString(QLatin1Char('A')).repeated(100) + QLatin1Char('b'), false, false},
        {"with case", QString(QLatin1Char('a')).repeated(100) + QLatin1Char('b'), false, true},
        {"hex", QStringLiteral("6161616162"), true, false},
    };
    for (const Search &c : cases) {
        SCOPED_TRACE(c.what);
        chooseSearch(e, c);
        const qsizetype shown = dialogs().log().size();
        // Esc waits for the search; it reaches nothing else. No box is shown.
        QCoreApplication::postEvent(&e.window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        e.window.cmdSearchFromStart_Click();
        EXPECT_EQ(dialogs().log().size(), shown) << dialogs().log().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(e.s().LastFoundPos, 0);
        EXPECT_EQ(e.window.statusText(1), fileName);
        // Searched again to the end, without Esc.
        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), kEnd);
        e.window.cmdSearchOrFindNext_Click();
        EXPECT_EQ(dialogs().pendingCount(), 0);
        EXPECT_EQ(e.window.statusText(1), fileName);
    }
}
