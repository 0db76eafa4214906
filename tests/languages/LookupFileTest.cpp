// The three lookup-file readers over small inline files.
#include "TestSupport.h"

#include "languages/LookupFile.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

using namespace LookupFile;
// Not the X display type that Qt's application header names.
using LookupFile::Display;

// Writes the bytes into the "lookup" subfolder of the test area and returns the path TestSupport
// gives back. Every lookup file in these tests lives there, so lookupFolder() is the folder the
// readers use for relative icons.
QString writeLookup(const QString &name, const QByteArray &bytes)
{
    return TestSupport::writeFile(QStringLiteral("lookup/") + name, bytes);
}

// Joins the lines with CR LF and adds one more CR LF, so the last line is terminated like the
// others, then encodes the text as UTF-8. With the default name, each call overwrites the same
// t.luk. Callers pass a name only when the file name itself is under test, as in the header
// fallback rows.
QString writeLines(const QStringList &lines, const QString &name = QStringLiteral("t.luk"))
{
    return writeLookup(name, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

// Names the same folder that writeLookup writes into. LoadTags and IconPath take it as the base
// for bare icon names, so "tag.png" resolves to this folder + "/images/tag.png".
QString lookupFolder()
{
    return TestSupport::path(QStringLiteral("lookup"));
}

// Starts from a default Display, so the tests that use this helper check entries only, not display
// keys.
Tags tagsOf(const QStringList &lines)
{
    return LoadTags(writeLines(lines), Display{}, lookupFolder());
}

// Flattens the entry captions in file order, so a whole entry list can be compared with one
// EXPECT_EQ.
QStringList captions(const Tags &tags)
{
    QStringList list;
    for (const Entry &entry : tags.entries)
        list << entry.caption;
    return list;
}

// Describes one row of the header table: the lines are written under fileName, and the other
// fields are what ReadHeader must return for them.
struct HeaderCase {
    const char *title;
    const char *fileName;
    QStringList lines;
    QString caption;
    QString lang;
    QString desc;
    // Expected pref flag. The rows make it true only for "HIGH" in some letter case, and "higher"
    // gives false.
    bool high;
};

// Googletest calls this to name a failing parameter. Printing only the title keeps the output
// short, instead of dumping the QStringList of lines.
void PrintTo(const HeaderCase &c, std::ostream *out)
{
    *out << c.title;
}

class LookupHeaderTest : public ::testing::TestWithParam<HeaderCase>
{};

TEST_P(LookupHeaderTest, ReadsTheHeaderKeys)
{
    const HeaderCase &c = GetParam();
    // The file name matters here: when the name key is missing or blank, the caption falls back to
    // the file's base name without ".luk".
    const auto header = ReadHeader(writeLines(c.lines, QString::fromLatin1(c.fileName)));
    // ReadHeader returns an optional, so the test stops here before dereferencing an empty one.
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->caption, c.caption);
    EXPECT_EQ(header->lang, c.lang);
    EXPECT_EQ(header->desc, c.desc);
    EXPECT_EQ(header->high, c.high);
}

// The header rows establish these rules. Key names match in any case, but the "/p" prefix must be
// lower case. Values are trimmed, and lang is kept as written. A blank name counts as none. A
// later key line replaces an earlier one. Key lines inside a /b body still feed the header,
// although LoadTags reads them as body text. A leading byte-order mark is dropped before the key
// is seen.
INSTANTIATE_TEST_SUITE_P(
    Table, LookupHeaderTest,
    ::testing::Values(HeaderCase{"blanks round the equals sign",
                                 "t.luk",
                                 {QStringLiteral("/pNAME =  My Tab  "), QStringLiteral("/plang=HTML")},
                                 QStringLiteral("My Tab"),
                                 QStringLiteral("HTML"),
                                 QStringLiteral(""),
                                 false},
                      HeaderCase{"no name gives the file name",
                                 "html.luk",
                                 {QStringLiteral("/plang=html"), QStringLiteral("a")},
                                 QStringLiteral("html"),
                                 QStringLiteral("html"),
                                 QStringLiteral(""),
                                 false},
                      HeaderCase{"a blank name gives the file name",
                                 "html.luk",
                                 {QStringLiteral("/pname=   "), QStringLiteral("/pdesc=Tip")},
                                 QStringLiteral("html"),
                                 QStringLiteral(""),
                                 QStringLiteral("Tip"),
                                 false},
                      HeaderCase{"a later key line overrides",
                                 "t.luk",
                                 {QStringLiteral("/pname=One"), QStringLiteral("x"), QStringLiteral("/pname=Two"),
                                  QStringLiteral("/ppref=HIGH")},
                                 QStringLiteral("Two"),
                                 QStringLiteral(""),
                                 QStringLiteral(""),
                                 true},
                      HeaderCase{"a name inside a block body still counts",
                                 "t.luk",
                                 {QStringLiteral("/b Block"), QStringLiteral("/pname=Inside"), QStringLiteral("/end")},
                                 QStringLiteral("Inside"),
                                 QStringLiteral(""),
                                 QStringLiteral(""),
                                 false},
                      HeaderCase{"a capital P is no key line",
                                 "t.luk",
                                 {QStringLiteral("/Pname=x"), QStringLiteral("/pdesc=d")},
                                 QStringLiteral("t"),
                                 QStringLiteral(""),
                                 QStringLiteral("d"),
                                 false},
                      HeaderCase{"pref other than high",
                                 "t.luk",
                                 {QStringLiteral("/ppref=higher")},
                                 QStringLiteral("t"),
                                 QStringLiteral(""),
                                 QStringLiteral(""),
                                 false},
                      HeaderCase{"byte-order mark dropped",
                                 "t.luk",
                                 {QString::fromUtf8("\xEF\xBB\xBF/pname=Marked")},
                                 QStringLiteral("Marked"),
                                 QStringLiteral(""),
                                 QStringLiteral(""),
                                 false}));

// GetCommand fills the values list by position, slot i for names[i]. Names match in any case, so
// "/pNaMe" answers "NAME". The last matching line wins: "N" and then "M" gives "M". "/pother" is
// ignored, and "lang" finds no line, so its slot keeps "keep2".
TEST(LookupFileTest, GetCommandFillsOnlyTheNamedKeysAndKeepsTheOthers)
{
    const QString path = writeLines(
        {QStringLiteral("/pname=N"), QStringLiteral("/pother=O"), QStringLiteral("/pNaMe=M")});
    // The slots are pre-filled so the test can tell a slot that was never written from one set to
    // an empty string.
    QStringList values{QStringLiteral("keep"), QStringLiteral("keep2")};
    ASSERT_TRUE(GetCommand(path, {QStringLiteral("NAME"), QStringLiteral("lang")}, values));
    EXPECT_EQ(values, (QStringList{QStringLiteral("M"), QStringLiteral("keep2")}));
}

// Describes one row: lang is a header value, language is the language being matched against, and
// offered and html are the expected LangMatch flags.
struct LangCase {
    const char *lang;
    const char *language;
    bool offered;
    bool html;
};

void PrintTo(const LangCase &c, std::ostream *out)
{
    *out << '"' << c.lang << "\" for \"" << c.language << '"';
}

class LookupLangTest : public ::testing::TestWithParam<LangCase>
{};

TEST_P(LookupLangTest, FollowsTheLangRule)
{
    const LangCase &c = GetParam();
    const LangMatch match = MatchLanguage(QString::fromUtf8(c.lang), QString::fromUtf8(c.language));
    EXPECT_EQ(match.offered, c.offered);
    EXPECT_EQ(match.html, c.html);
}

// From the rows: an empty or all-blank lang offers nothing. "All" on its own offers for every
// language, even an empty one, but never sets html. A list is split on ";", items are trimmed and
// compared in any case, and html is set only when the matched language is HTML. Inside a list,
// "all" is just a name. A trailing ";" leaves an empty item, so "html;" matches an empty language,
// while a plain "html" does not.
INSTANTIATE_TEST_SUITE_P(Table, LookupLangTest,
                         ::testing::Values(LangCase{"", "HTML", false, false}, LangCase{"", "", false, false},
                                           LangCase{"   ", "", false, false}, LangCase{"All", "CSS", true, false},
                                           LangCase{"All", "", true, false}, LangCase{"HTML ; css", "html", true, true},
                                           LangCase{"HTML ; css", "CSS", true, false},
                                           LangCase{"HTML ; css", "PHP", false, false},
                                           LangCase{"all;html", "CSS", false, false},
                                           LangCase{"all;html", "all", true, false},
                                           LangCase{"all;html", "HTML", true, true},
                                           LangCase{"html;", "HTML", true, true}, LangCase{"html;", "", true, false},
                                           LangCase{"html;", "CSS", false, false}, LangCase{"html", "", false, false}));

// Each row checks a different Display field, so the expectation is a callback run on the loaded
// display, not a fixed value.
struct DisplayCase {
    const char *title;
    QStringList lines;
    std::function<void(const Display &)> check;
};

void PrintTo(const DisplayCase &c, std::ostream *out)
{
    *out << c.title;
}

class LookupDisplayTest : public ::testing::TestWithParam<DisplayCase>
{};

TEST_P(LookupDisplayTest, AppliesTheDisplayKeys)
{
    // The starting font name and size of 9 let rows prove that an unusable value leaves the
    // incoming setting alone: "abc" keeps 9, and an unknown font keeps "Start Font".
    Display start;
    start.fontName = QStringLiteral("Start Font");
    start.fontSize = 9;
    const Tags tags = LoadTags(writeLines(GetParam().lines), start, lookupFolder());
    // read tells whether the file could be loaded at all. It is checked first so a load failure is
    // not reported as a wrong display key.
    ASSERT_TRUE(tags.read);
    GetParam().check(tags.display);
}

// From the rows: fontbold is on only for "1", not "true". fontsize takes the leading number, so
// "12pt" gives 12. color takes a palette index; 16 is outside the table and changes nothing, so
// 12, then 2, then 16 leaves index 2's green. picalign 7 keeps the default of 5, and 2.5 gives 2,
// matching the palette's rounding of halves. sorted accepts "TRUE" in any case but not "yes".
INSTANTIATE_TEST_SUITE_P(
    Table, LookupDisplayTest,
    ::testing::Values(
        DisplayCase{"fontbold true is not bold",
                    {QStringLiteral("/pfontbold=true")},
                    [](const Display &d) { EXPECT_FALSE(d.bold); }},
        DisplayCase{
            "fontbold 1 is bold", {QStringLiteral("/pfontbold=1")}, [](const Display &d) { EXPECT_TRUE(d.bold); }},
        DisplayCase{
            "fontsize 12pt", {QStringLiteral("/pfontsize=12pt")}, [](const Display &d) { EXPECT_EQ(d.fontSize, 12); }},
        DisplayCase{"fontsize abc leaves the size",
                    {QStringLiteral("/pfontsize=abc")},
                    [](const Display &d) { EXPECT_EQ(d.fontSize, 9); }},
        DisplayCase{"color 16 leaves the colour",
                    {QStringLiteral("/pcolor=16")},
                    [](const Display &d) { EXPECT_FALSE(d.color); }},
        DisplayCase{"a later colour wins, 16 then keeps it",
                    {QStringLiteral("/pcolor=12"), QStringLiteral("/pcolor=2"), QStringLiteral("/pcolor=16")},
                    [](const Display &d) { EXPECT_EQ(d.color, QColor(0, 128, 0)); }},
        DisplayCase{"picalign 7 leaves tiled",
                    {QStringLiteral("/ppicalign=7")},
                    [](const Display &d) { EXPECT_EQ(d.pictureAlign, 5); }},
        DisplayCase{"picalign 2.5 is 2",
                    {QStringLiteral("/ppicalign=2.5")},
                    [](const Display &d) { EXPECT_EQ(d.pictureAlign, 2); }},
        DisplayCase{"unknown font leaves the font",
                    {QStringLiteral("/pfontname=No Such Font Anywhere 42")},
                    [](const Display &d) { EXPECT_EQ(d.fontName, QStringLiteral("Start Font")); }},
        DisplayCase{"a missing picture leaves no picture",
                    {QStringLiteral("/ppicture=/no/such/picture.png")},
                    [](const Display &d) { EXPECT_TRUE(d.picture.isEmpty()); }},
        DisplayCase{
            "sorted TRUE sorts", {QStringLiteral("/psorted=TRUE")}, [](const Display &d) { EXPECT_TRUE(d.sorted); }},
        DisplayCase{"sorted yes does not", {QStringLiteral("/psorted=yes")}, [](const Display &d) {
                        EXPECT_FALSE(d.sorted);
                    }}));

// Describes one row: the text given to PaletteColor and the colour it must produce.
struct PaletteCase {
    const char *value;
    QColor color;
};

void PrintTo(const PaletteCase &c, std::ostream *out)
{
    *out << c.value;
}

class LookupPaletteTest : public ::testing::TestWithParam<PaletteCase>
{};

TEST_P(LookupPaletteTest, MapsTheIndexToTheClassicPalette)
{
    // PaletteColor returns an optional, empty when the index is not in the table; the next check
    // stops an empty result before it is dereferenced.
    const auto color = PaletteColor(QString::fromLatin1(GetParam().value));
    ASSERT_TRUE(color.has_value());
    EXPECT_EQ(*color, GetParam().color);
}

// The table covers indexes 0 to 15. Fractions round to the nearest index, with halves going to the
// even neighbour: "2.5" gives index 2's green, and "3.5" gives index 4's (128, 0, 0).
INSTANTIATE_TEST_SUITE_P(Table, LookupPaletteTest,
                         ::testing::Values(PaletteCase{"0", QColor(0, 0, 0)}, PaletteCase{"4", QColor(128, 0, 0)},
                                           PaletteCase{"7", QColor(192, 192, 192)},
                                           PaletteCase{"8", QColor(128, 128, 128)},
                                           PaletteCase{"12", QColor(255, 0, 0)}, PaletteCase{"14", QColor(255, 255, 0)},
                                           PaletteCase{"15", QColor(255, 255, 255)},
                                           PaletteCase{"2.5", QColor(0, 128, 0)}, PaletteCase{"3.5", QColor(128, 0, 0)},
                                           PaletteCase{"1", QColor(0, 0, 128)}));

// Both neighbours of the 0 to 15 range give no colour, which is why "/pcolor=16" leaves the
// display colour unchanged.
TEST(LookupFileTest, PaletteIndexOutsideTheTableIsNoColour)
{
    EXPECT_FALSE(PaletteColor(QStringLiteral("16")));
    EXPECT_FALSE(PaletteColor(QStringLiteral("-1")));
}

// The file order is S1 (script), b, B1 (block), S2 (script), a. Sorting does not alphabetise,
// since b stays ahead of a. Instead it moves every script after the other entries and keeps file
// order within each group, giving b, B1, a, S1, S2.
TEST(LookupFileTest, SortingPutsScriptsLastAndKeepsFileOrder)
{
    const Tags tags = tagsOf({QStringLiteral("/psorted=true"), QStringLiteral("/s S1"), QStringLiteral("x"),
                              QStringLiteral("/end"), QStringLiteral("b"), QStringLiteral("/b B1"), QStringLiteral("y"),
                              QStringLiteral("/end"), QStringLiteral("/s S2"), QStringLiteral("/end"),
                              QStringLiteral("a")});
    EXPECT_EQ(captions(tags), (QStringList{QStringLiteral("b"), QStringLiteral("B1"), QStringLiteral("a"),
                                           QStringLiteral("S1"), QStringLiteral("S2")}));
}

// A plain line keeps its blanks in both caption and text, while a block caption is trimmed. Body
// lines are joined with CR LF and have no trailing line end. The default image names the kind:
// "def", "group" or "script". A plain entry has an empty kind marker, and a script has "s".
TEST(LookupFileTest, EntriesCarryKindTextImageAndMarker)
{
    const Tags tags = tagsOf({QStringLiteral("  plain  "), QStringLiteral("/b  Block One "), QStringLiteral("line 1"),
                              QStringLiteral("line 2"), QStringLiteral("/end"), QStringLiteral("/s Run"),
                              QStringLiteral("Sub Main"), QStringLiteral("End Sub"), QStringLiteral("/end")});
    // A block and a script each become one entry; their body lines never become entries of their
    // own.
    ASSERT_EQ(tags.entries.size(), 3);
    EXPECT_EQ(tags.entries[0].caption, QStringLiteral("  plain  "));
    EXPECT_EQ(tags.entries[0].text, QStringLiteral("  plain  "));
    EXPECT_EQ(tags.entries[0].defaultImage(), QStringLiteral("def"));
    EXPECT_EQ(tags.entries[0].kindMarker(), QString());
    EXPECT_EQ(tags.entries[1].caption, QStringLiteral("Block One"));
    EXPECT_EQ(tags.entries[1].text, QStringLiteral("line 1\r\nline 2"));
    EXPECT_EQ(tags.entries[1].defaultImage(), QStringLiteral("group"));
    EXPECT_EQ(tags.entries[2].text, QStringLiteral("Sub Main\r\nEnd Sub"));
    EXPECT_EQ(tags.entries[2].defaultImage(), QStringLiteral("script"));
    EXPECT_EQ(tags.entries[2].kindMarker(), QStringLiteral("s"));
}

// The file holds two entries, then "/picon" and "/pbold", then three more entries. The icon sticks
// to every later entry (three, four and five), while bold applies only to the next entry (three).
// The bare icon name resolves under the lookup folder's images subfolder.
TEST(LookupFileTest, IconAndBoldKeysBeforeTheThirdEntry)
{
    const Tags tags = tagsOf({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("/picon=tag.png"),
                              QStringLiteral("/pbold"), QStringLiteral("three"), QStringLiteral("four"),
                              QStringLiteral("/b five"), QStringLiteral("/end")});
    ASSERT_EQ(tags.entries.size(), 5);
    const QString icon = lookupFolder() + QStringLiteral("/images/tag.png");
    // Bold is expected only on index 2, the first entry after "/pbold".
    const bool bold[] = {false, false, true, false, false};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tags.entries[i].icon, i >= 2 ? icon : QString()) << i;
        EXPECT_EQ(tags.entries[i].bold, bold[i]) << i;
    }
}

struct IconCase {
    const char *value;
    const char *path; // "@" stands for the lookup folder
};

void PrintTo(const IconCase &c, std::ostream *out)
{
    *out << c.value;
}

class LookupIconTest : public ::testing::TestWithParam<IconCase>
{};

// Replaces the "@" in the expected path with the real lookup folder, so the table can be written
// without knowing where the test area is.
TEST_P(LookupIconTest, ResolvesTheIconPath)
{
    QString expected = QString::fromUtf8(GetParam().path);
    expected.replace(QLatin1Char('@'), lookupFolder());
    EXPECT_EQ(IconPath(QString::fromUtf8(GetParam().value), lookupFolder()), expected);
}

// From the rows: a bare name, quoted or not, goes under the lookup folder's images subfolder with
// its quotes removed. A value that has a folder part is used as given, with backslashes turned
// into slashes, and is never joined to the lookup folder, even when it is relative like
// "pics/a.png".
INSTANTIATE_TEST_SUITE_P(Table, LookupIconTest,
                         ::testing::Values(IconCase{"tag.ico", "@/images/tag.ico"},
                                           IconCase{"\"tag.ico\"", "@/images/tag.ico"},
                                           IconCase{"pics\\a.png", "pics/a.png"},
                                           IconCase{"\"/opt/pics\\b.png\"", "/opt/pics/b.png"}));

// Describes one row: the file's lines and the captions and texts LoadTags must produce, in entry
// order.
struct BodyCase {
    const char *title;
    QStringList lines;
    QStringList captions;
    QStringList texts;
};

void PrintTo(const BodyCase &c, std::ostream *out)
{
    *out << c.title;
}

class LookupBodyTest : public ::testing::TestWithParam<BodyCase>
{};

TEST_P(LookupBodyTest, ReadsEntriesAndBodies)
{
    const Tags tags = tagsOf(GetParam().lines);
    // Collects the texts in the same order as the captions, so both lists line up with the table
    // row.
    QStringList texts;
    for (const Entry &entry : tags.entries)
        texts << entry.text;
    EXPECT_EQ(captions(tags), GetParam().captions);
    EXPECT_EQ(texts, GetParam().texts);
}

// From the rows: a script with no /end takes the rest of the file, so "/b inner" opens no block.
// Leading empty body lines are dropped and inner ones kept. Any line that starts with "/end" after
// trimming closes a body, even "/endless", and the next line becomes a new entry. Outside a body,
// "/end" and "/Pname" are plain entries. Lines of spaces and "//" lines are skipped, but a line of
// tabs is kept. "/b" with no caption gives an empty one.
INSTANTIATE_TEST_SUITE_P(
    Table, LookupBodyTest,
    ::testing::Values(
        BodyCase{"capital P is plain",
                 {QStringLiteral("/Pname=x")},
                 {QStringLiteral("/Pname=x")},
                 {QStringLiteral("/Pname=x")}},
        BodyCase{"script without end runs to the end",
                 {QStringLiteral("/s S"), QStringLiteral("a"), QStringLiteral("/b inner"), QStringLiteral("b")},
                 {QStringLiteral("S")},
                 {QStringLiteral("a\r\n/b inner\r\nb")}},
        BodyCase{"leading empty lines dropped",
                 {QStringLiteral("/b B"), QStringLiteral(""), QStringLiteral(""), QStringLiteral("x"),
                  QStringLiteral("/end")},
                 {QStringLiteral("B")},
                 {QStringLiteral("x")}},
        BodyCase{"middle empty line kept",
                 {QStringLiteral("/b B"), QStringLiteral("a"), QStringLiteral(""), QStringLiteral("b"),
                  QStringLiteral("/end")},
                 {QStringLiteral("B")},
                 {QStringLiteral("a\r\n\r\nb")}},
        BodyCase{"/endless ends a body",
                 {QStringLiteral("/b B"), QStringLiteral("a"), QStringLiteral("  /endless"), QStringLiteral("after")},
                 {QStringLiteral("B"), QStringLiteral("after")},
                 {QStringLiteral("a"), QStringLiteral("after")}},
        BodyCase{"name line in a body is body text",
                 {QStringLiteral("/b B"), QStringLiteral("/pname=x"), QStringLiteral("/end")},
                 {QStringLiteral("B")},
                 {QStringLiteral("/pname=x")}},
        BodyCase{"/end outside a body is plain",
                 {QStringLiteral("/end")},
                 {QStringLiteral("/end")},
                 {QStringLiteral("/end")}},
        BodyCase{
            "three leading blanks kept", {QStringLiteral("   x")}, {QStringLiteral("   x")}, {QStringLiteral("   x")}},
        BodyCase{
            "a line of tabs is an entry", {QStringLiteral("\t\t")}, {QStringLiteral("\t\t")}, {QStringLiteral("\t\t")}},
        BodyCase{"blank lines and comments skipped",
                 {QStringLiteral("   "), QStringLiteral("// note"), QStringLiteral("a")},
                 {QStringLiteral("a")},
                 {QStringLiteral("a")}},
        BodyCase{"empty caption allowed",
                 {QStringLiteral("/b"), QStringLiteral("x"), QStringLiteral("/end")},
                 {QStringLiteral("")},
                 {QStringLiteral("x")}}));

// LoadToMenu returns only /b blocks. It skips the header, plain lines and the /s line itself, but
// unlike LoadTags it keeps reading inside a script body, so "/b Two" becomes a block. The final
// "/b" has no /end and runs to the end of the file, giving a block with an empty caption and the
// text "3".
TEST(LookupFileTest, MenuReaderWalksThroughScriptBodies)
{
    const QString path = writeLines({QStringLiteral("/pname=t"), QStringLiteral("/b One"), QStringLiteral("1"),
                                     QStringLiteral("/end"), QStringLiteral("plain"), QStringLiteral("/s Script"),
                                     QStringLiteral("x"), QStringLiteral("/b Two"), QStringLiteral("2"),
                                     QStringLiteral("/end"), QStringLiteral("/b"), QStringLiteral("3")});
    const auto blocks = LoadToMenu(path);
    ASSERT_TRUE(blocks.has_value());
    // Expects three blocks: "One", "Two" found inside the script, and the unnamed block at the
    // end.
    ASSERT_EQ(blocks->size(), 3);
    EXPECT_EQ((*blocks)[0].caption, QStringLiteral("One"));
    EXPECT_EQ((*blocks)[0].text, QStringLiteral("1"));
    EXPECT_EQ((*blocks)[1].caption, QStringLiteral("Two"));
    EXPECT_EQ((*blocks)[1].text, QStringLiteral("2"));
    EXPECT_EQ((*blocks)[2].caption, QString());
    EXPECT_EQ((*blocks)[2].text, QStringLiteral("3"));
    // The entry list sees the same "/b Two" as part of the script.
    EXPECT_EQ(tagsOf({QStringLiteral("/s Script"), QStringLiteral("x"), QStringLiteral("/b Two"), QStringLiteral("2"),
                      QStringLiteral("/end")})
                  .entries.size(),
              1);
}

// The path comes from a callback so that any folder it needs is created when the test runs, not
// when the table is built.
struct UnreadableCase {
    const char *title;
    std::function<QString()> make;
};

void PrintTo(const UnreadableCase &c, std::ostream *out)
{
    *out << c.title;
}

class LookupUnreadableTest : public ::testing::TestWithParam<UnreadableCase>
{};

TEST_P(LookupUnreadableTest, GivesNoHeaderNoEntriesAndNoBlocks)
{
    const QString path = GetParam().make();
    // Four empty slots; the point is that GetCommand reports failure, not what it leaves in them.
    QStringList values(4);
    EXPECT_FALSE(GetCommand(path, {QStringLiteral("name")}, values));
    EXPECT_FALSE(ReadHeader(path));
    // An unreadable file gives read == false and an empty entry list, not a partial result.
    const Tags tags = LoadTags(path, Display{}, lookupFolder());
    EXPECT_FALSE(tags.read);
    EXPECT_TRUE(tags.entries.isEmpty());
    EXPECT_FALSE(LoadToMenu(path));
}

// All four readers treat a missing file, a folder with a .luk name and a zero-byte file alike. An
// empty file counts as unreadable, not as one with no entries.
INSTANTIATE_TEST_SUITE_P(
    Table, LookupUnreadableTest,
    ::testing::Values(UnreadableCase{"missing", [] { return TestSupport::path(QStringLiteral("lookup/none.luk")); }},
                      UnreadableCase{"a folder",
                                     [] {
                                         // mkpath also succeeds if an earlier run already created
                                         // the folder.
                                         const QString dir = TestSupport::path(QStringLiteral("lookup/dir.luk"));
                                         QDir().mkpath(dir);
                                         return dir;
                                     }},
                      UnreadableCase{"0 bytes", [] { return writeLookup(QStringLiteral("empty.luk"), {}); }}));

struct LineEndCase {
    const char *title;
    QByteArray bytes;
    QStringList captions;
};

void PrintTo(const LineEndCase &c, std::ostream *out)
{
    *out << c.title;
}

class LookupLineEndTest : public ::testing::TestWithParam<LineEndCase>
{};

TEST_P(LookupLineEndTest, SplitsLinesByTheFormatsRule)
{
    // Writes the raw bytes directly instead of using writeLines, so that each row controls its own
    // line ends.
    const Tags tags = LoadTags(writeLookup(QStringLiteral("t.luk"), GetParam().bytes), Display{}, lookupFolder());
    EXPECT_EQ(captions(tags), GetParam().captions);
}

// From the rows: when a file uses CR LF, a lone LF stays inside the line, so the first caption is
// "a\nb". A file with only LF splits on LF. A lone CR also splits, and the last line needs no
// ending. A byte that is not valid UTF-8 must read as the same text as its two-byte UTF-8 form.
INSTANTIATE_TEST_SUITE_P(
    Table, LookupLineEndTest,
    ::testing::Values(LineEndCase{"lone LF in CR LF", "a\nb\r\nc\r\n", {QStringLiteral("a\nb"), QStringLiteral("c")}},
                      LineEndCase{"LF only", "a\nb\n", {QStringLiteral("a"), QStringLiteral("b")}},
                      LineEndCase{"lone CR", "a\rb", {QStringLiteral("a"), QStringLiteral("b")}},
                      LineEndCase{"byte E9", "caf\xE9\r\n", {QString::fromUtf8("caf\xC3\xA9")}},
                      LineEndCase{"UTF-8", "caf\xC3\xA9\r\n", {QString::fromUtf8("caf\xC3\xA9")}}));

} // namespace
