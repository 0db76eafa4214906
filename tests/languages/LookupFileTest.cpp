// The three lookup-file readers over small inline files.
#include "TestSupport.h"

#include "languages/LookupFile.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

using namespace LookupFile;

QString writeLookup(const QString &name, const QByteArray &bytes)
{
    return TestSupport::writeFile(QStringLiteral("lookup/") + name, bytes);
}

QString writeLines(const QStringList &lines, const QString &name = QStringLiteral("t.luk"))
{
    return writeLookup(name, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

QString lookupFolder()
{
    return TestSupport::path(QStringLiteral("lookup"));
}

Tags tagsOf(const QStringList &lines)
{
    return LoadTags(writeLines(lines), Display{}, lookupFolder());
}

QStringList captions(const Tags &tags)
{
    QStringList list;
    for (const Entry &entry : tags.entries)
        list << entry.caption;
    return list;
}

struct HeaderCase {
    const char *title;
    const char *fileName;
    QStringList lines;
    QString caption;
    QString lang;
    QString desc;
    bool high;
};

void PrintTo(const HeaderCase &c, std::ostream *out) { *out << c.title; }

class LookupHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(LookupHeaderTest, ReadsTheHeaderKeys)
{
    const HeaderCase &c = GetParam();
    const auto header = ReadHeader(writeLines(c.lines, QString::fromLatin1(c.fileName)));
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->caption, c.caption);
    EXPECT_EQ(header->lang, c.lang);
    EXPECT_EQ(header->desc, c.desc);
    EXPECT_EQ(header->high, c.high);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LookupHeaderTest,
    ::testing::Values(
        HeaderCase{"blanks round the equals sign", "t.luk", {"/pNAME =  My Tab  ", "/plang=HTML"}, "My Tab", "HTML", "", false},
        HeaderCase{"no name gives the file name", "html.luk", {"/plang=html", "a"}, "html", "html", "", false},
        HeaderCase{"a blank name gives the file name", "html.luk", {"/pname=   ", "/pdesc=Tip"}, "html", "", "Tip", false},
        HeaderCase{"a later key line overrides", "t.luk", {"/pname=One", "x", "/pname=Two", "/ppref=HIGH"}, "Two", "", "", true},
        HeaderCase{"a name inside a block body still counts", "t.luk", {"/b Block", "/pname=Inside", "/end"}, "Inside", "", "", false},
        HeaderCase{"a capital P is no key line", "t.luk", {"/Pname=x", "/pdesc=d"}, "t", "", "d", false},
        HeaderCase{"pref other than high", "t.luk", {"/ppref=higher"}, "t", "", "", false},
        HeaderCase{"byte-order mark dropped", "t.luk", {"\xEF\xBB\xBF/pname=Marked"}, "Marked", "", "", false}));

TEST(LookupFileTest, GetCommandFillsOnlyTheNamedKeysAndKeepsTheOthers)
{
    const QString path = writeLines({"/pname=N", "/pother=O", "/pNaMe=M"});
    QStringList values{QStringLiteral("keep"), QStringLiteral("keep2")};
    ASSERT_TRUE(GetCommand(path, {QStringLiteral("NAME"), QStringLiteral("lang")}, values));
    EXPECT_EQ(values, (QStringList{"M", "keep2"}));
}

struct LangCase {
    const char *lang;
    const char *language;
    bool offered;
    bool html;
};

void PrintTo(const LangCase &c, std::ostream *out) { *out << '"' << c.lang << "\" for \"" << c.language << '"'; }

class LookupLangTest : public ::testing::TestWithParam<LangCase> {};

TEST_P(LookupLangTest, FollowsTheLangRule)
{
    const LangCase &c = GetParam();
    const LangMatch match = MatchLanguage(QString::fromUtf8(c.lang), QString::fromUtf8(c.language));
    EXPECT_EQ(match.offered, c.offered);
    EXPECT_EQ(match.html, c.html);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LookupLangTest,
    ::testing::Values(LangCase{"", "HTML", false, false}, LangCase{"", "", false, false},
                      LangCase{"   ", "", false, false}, LangCase{"All", "CSS", true, false},
                      LangCase{"All", "", true, false}, LangCase{"HTML ; css", "html", true, true},
                      LangCase{"HTML ; css", "CSS", true, false}, LangCase{"HTML ; css", "PHP", false, false},
                      LangCase{"all;html", "CSS", false, false}, LangCase{"all;html", "all", true, false},
                      LangCase{"all;html", "HTML", true, true}, LangCase{"html;", "HTML", true, true},
                      LangCase{"html;", "", true, false}, LangCase{"html;", "CSS", false, false},
                      LangCase{"html", "", false, false}));

struct DisplayCase {
    const char *title;
    QStringList lines;
    std::function<void(const Display &)> check;
};

void PrintTo(const DisplayCase &c, std::ostream *out) { *out << c.title; }

class LookupDisplayTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(LookupDisplayTest, AppliesTheDisplayKeys)
{
    Display start;
    start.fontName = QStringLiteral("Start Font");
    start.fontSize = 9;
    const Tags tags = LoadTags(writeLines(GetParam().lines), start, lookupFolder());
    ASSERT_TRUE(tags.read);
    GetParam().check(tags.display);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LookupDisplayTest,
    ::testing::Values(
        DisplayCase{"fontbold true is not bold", {"/pfontbold=true"}, [](const Display &d) { EXPECT_FALSE(d.bold); }},
        DisplayCase{"fontbold 1 is bold", {"/pfontbold=1"}, [](const Display &d) { EXPECT_TRUE(d.bold); }},
        DisplayCase{"fontsize 12pt", {"/pfontsize=12pt"}, [](const Display &d) { EXPECT_EQ(d.fontSize, 12); }},
        DisplayCase{"fontsize abc leaves the size", {"/pfontsize=abc"}, [](const Display &d) { EXPECT_EQ(d.fontSize, 9); }},
        DisplayCase{"color 16 leaves the colour", {"/pcolor=16"}, [](const Display &d) { EXPECT_FALSE(d.color); }},
        DisplayCase{"a later colour wins, 16 then keeps it", {"/pcolor=12", "/pcolor=2", "/pcolor=16"},
                    [](const Display &d) { EXPECT_EQ(d.color, QColor(0, 128, 0)); }},
        DisplayCase{"picalign 7 leaves tiled", {"/ppicalign=7"}, [](const Display &d) { EXPECT_EQ(d.pictureAlign, 5); }},
        DisplayCase{"picalign 2.5 is 2", {"/ppicalign=2.5"}, [](const Display &d) { EXPECT_EQ(d.pictureAlign, 2); }},
        DisplayCase{"unknown font leaves the font", {"/pfontname=No Such Font Anywhere 42"},
                    [](const Display &d) { EXPECT_EQ(d.fontName, QStringLiteral("Start Font")); }},
        DisplayCase{"a missing picture leaves no picture", {"/ppicture=/no/such/picture.png"},
                    [](const Display &d) { EXPECT_TRUE(d.picture.isEmpty()); }},
        DisplayCase{"sorted TRUE sorts", {"/psorted=TRUE"}, [](const Display &d) { EXPECT_TRUE(d.sorted); }},
        DisplayCase{"sorted yes does not", {"/psorted=yes"}, [](const Display &d) { EXPECT_FALSE(d.sorted); }}));

struct PaletteCase {
    const char *value;
    QColor color;
};

void PrintTo(const PaletteCase &c, std::ostream *out) { *out << c.value; }

class LookupPaletteTest : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(LookupPaletteTest, MapsTheIndexToTheClassicPalette)
{
    const auto color = PaletteColor(QString::fromLatin1(GetParam().value));
    ASSERT_TRUE(color.has_value());
    EXPECT_EQ(*color, GetParam().color);
}

INSTANTIATE_TEST_SUITE_P(Table, LookupPaletteTest,
                         ::testing::Values(PaletteCase{"0", QColor(0, 0, 0)}, PaletteCase{"4", QColor(128, 0, 0)},
                                           PaletteCase{"7", QColor(192, 192, 192)}, PaletteCase{"8", QColor(128, 128, 128)},
                                           PaletteCase{"12", QColor(255, 0, 0)}, PaletteCase{"14", QColor(255, 255, 0)},
                                           PaletteCase{"15", QColor(255, 255, 255)}, PaletteCase{"2.5", QColor(0, 128, 0)},
                                           PaletteCase{"3.5", QColor(128, 0, 0)}, PaletteCase{"1", QColor(0, 0, 128)}));

TEST(LookupFileTest, PaletteIndexOutsideTheTableIsNoColour)
{
    EXPECT_FALSE(PaletteColor(QStringLiteral("16")));
    EXPECT_FALSE(PaletteColor(QStringLiteral("-1")));
}

TEST(LookupFileTest, SortingPutsScriptsLastAndKeepsFileOrder)
{
    const Tags tags = tagsOf({"/psorted=true", "/s S1", "x", "/end", "b", "/b B1", "y", "/end", "/s S2", "/end", "a"});
    EXPECT_EQ(captions(tags), (QStringList{"b", "B1", "a", "S1", "S2"}));
}

TEST(LookupFileTest, EntriesCarryKindTextImageAndMarker)
{
    const Tags tags = tagsOf({"  plain  ", "/b  Block One ", "line 1", "line 2", "/end", "/s Run", "Sub Main", "End Sub", "/end"});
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

TEST(LookupFileTest, IconAndBoldKeysBeforeTheThirdEntry)
{
    const Tags tags = tagsOf({"one", "two", "/picon=tag.png", "/pbold", "three", "four", "/b five", "/end"});
    ASSERT_EQ(tags.entries.size(), 5);
    const QString icon = lookupFolder() + QStringLiteral("/images/tag.png");
    const bool bold[] = {false, false, true, false, false};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tags.entries[i].icon, i >= 2 ? icon : QString()) << i;
        EXPECT_EQ(tags.entries[i].bold, bold[i]) << i;
    }
}

struct IconCase {
    const char *value;
    const char *path;  // "@" stands for the lookup folder
};

void PrintTo(const IconCase &c, std::ostream *out) { *out << c.value; }

class LookupIconTest : public ::testing::TestWithParam<IconCase> {};

TEST_P(LookupIconTest, ResolvesTheIconPath)
{
    QString expected = QString::fromUtf8(GetParam().path);
    expected.replace(QLatin1Char('@'), lookupFolder());
    EXPECT_EQ(IconPath(QString::fromUtf8(GetParam().value), lookupFolder()), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, LookupIconTest,
                         ::testing::Values(IconCase{"tag.ico", "@/images/tag.ico"},
                                           IconCase{"\"tag.ico\"", "@/images/tag.ico"},
                                           IconCase{"pics\\a.png", "pics/a.png"},
                                           IconCase{"\"/opt/pics\\b.png\"", "/opt/pics/b.png"}));

struct BodyCase {
    const char *title;
    QStringList lines;
    QStringList captions;
    QStringList texts;
};

void PrintTo(const BodyCase &c, std::ostream *out) { *out << c.title; }

class LookupBodyTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(LookupBodyTest, ReadsEntriesAndBodies)
{
    const Tags tags = tagsOf(GetParam().lines);
    QStringList texts;
    for (const Entry &entry : tags.entries)
        texts << entry.text;
    EXPECT_EQ(captions(tags), GetParam().captions);
    EXPECT_EQ(texts, GetParam().texts);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LookupBodyTest,
    ::testing::Values(
        BodyCase{"capital P is plain", {"/Pname=x"}, {"/Pname=x"}, {"/Pname=x"}},
        BodyCase{"script without end runs to the end", {"/s S", "a", "/b inner", "b"}, {"S"}, {"a\r\n/b inner\r\nb"}},
        BodyCase{"leading empty lines dropped", {"/b B", "", "", "x", "/end"}, {"B"}, {"x"}},
        BodyCase{"middle empty line kept", {"/b B", "a", "", "b", "/end"}, {"B"}, {"a\r\n\r\nb"}},
        BodyCase{"/endless ends a body", {"/b B", "a", "  /endless", "after"}, {"B", "after"}, {"a", "after"}},
        BodyCase{"name line in a body is body text", {"/b B", "/pname=x", "/end"}, {"B"}, {"/pname=x"}},
        BodyCase{"/end outside a body is plain", {"/end"}, {"/end"}, {"/end"}},
        BodyCase{"three leading blanks kept", {"   x"}, {"   x"}, {"   x"}},
        BodyCase{"a line of tabs is an entry", {"\t\t"}, {"\t\t"}, {"\t\t"}},
        BodyCase{"blank lines and comments skipped", {"   ", "// note", "a"}, {"a"}, {"a"}},
        BodyCase{"empty caption allowed", {"/b", "x", "/end"}, {""}, {"x"}}));

TEST(LookupFileTest, MenuReaderWalksThroughScriptBodies)
{
    const QString path = writeLines({"/pname=t", "/b One", "1", "/end", "plain", "/s Script", "x", "/b Two", "2", "/end",
                                     "/b", "3"});
    const auto blocks = LoadToMenu(path);
    ASSERT_TRUE(blocks.has_value());
    ASSERT_EQ(blocks->size(), 3);
    EXPECT_EQ((*blocks)[0].caption, QStringLiteral("One"));
    EXPECT_EQ((*blocks)[0].text, QStringLiteral("1"));
    EXPECT_EQ((*blocks)[1].caption, QStringLiteral("Two"));
    EXPECT_EQ((*blocks)[1].text, QStringLiteral("2"));
    EXPECT_EQ((*blocks)[2].caption, QString());
    EXPECT_EQ((*blocks)[2].text, QStringLiteral("3"));
    // The entry list sees the same "/b Two" as part of the script.
    EXPECT_EQ(tagsOf({"/s Script", "x", "/b Two", "2", "/end"}).entries.size(), 1);
}

struct UnreadableCase {
    const char *title;
    std::function<QString()> make;
};

void PrintTo(const UnreadableCase &c, std::ostream *out) { *out << c.title; }

class LookupUnreadableTest : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(LookupUnreadableTest, GivesNoHeaderNoEntriesAndNoBlocks)
{
    const QString path = GetParam().make();
    QStringList values(4);
    EXPECT_FALSE(GetCommand(path, {QStringLiteral("name")}, values));
    EXPECT_FALSE(ReadHeader(path));
    const Tags tags = LoadTags(path, Display{}, lookupFolder());
    EXPECT_FALSE(tags.read);
    EXPECT_TRUE(tags.entries.isEmpty());
    EXPECT_FALSE(LoadToMenu(path));
}

INSTANTIATE_TEST_SUITE_P(Table, LookupUnreadableTest,
                         ::testing::Values(UnreadableCase{"missing", [] { return TestSupport::path("lookup/none.luk"); }},
                                           UnreadableCase{"a folder", [] {
                                               const QString dir = TestSupport::path("lookup/dir.luk");
                                               QDir().mkpath(dir);
                                               return dir;
                                           }},
                                           UnreadableCase{"0 bytes", [] { return writeLookup("empty.luk", {}); }}));

struct LineEndCase {
    const char *title;
    QByteArray bytes;
    QStringList captions;
};

void PrintTo(const LineEndCase &c, std::ostream *out) { *out << c.title; }

class LookupLineEndTest : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(LookupLineEndTest, SplitsLinesByTheFormatsRule)
{
    const Tags tags = LoadTags(writeLookup("t.luk", GetParam().bytes), Display{}, lookupFolder());
    EXPECT_EQ(captions(tags), GetParam().captions);
}

INSTANTIATE_TEST_SUITE_P(Table, LookupLineEndTest,
                         ::testing::Values(LineEndCase{"lone LF in CR LF", "a\nb\r\nc\r\n", {"a\nb", "c"}},
                                           LineEndCase{"LF only", "a\nb\n", {"a", "b"}},
                                           LineEndCase{"lone CR", "a\rb", {"a", "b"}},
                                           LineEndCase{"byte E9", "caf\xE9\r\n", {QString::fromUtf8("caf\xC3\xA9")}},
                                           LineEndCase{"UTF-8", "caf\xC3\xA9\r\n", {QString::fromUtf8("caf\xC3\xA9")}}));

} // namespace
