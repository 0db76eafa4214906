// The language reload: which files load in which order, the Language menu,
// the extension table, the filters and the source views' registry.
#include "LanguageFixtures.h"

#include "languages/DocumentTypes.h"

#include <QAction>
#include <QDir>
#include <QFile>

using namespace Dalvex;

namespace {

// Of the six names only four load: "A.qel2", "b.qel2", "c.QEL2" and "xqel2". "notes.txt",
// ".hidden.qel2" and the folder "folder.qel2" are left out, even though the folder's name ends
// like a definition file. The four load in name order that ignores letter case, so "A" comes
// before "b".
TEST_F(LanguageTest, FilesLoadInNameOrderIgnoringLetterCase)
{
    definition(QStringLiteral("b.qel2"), QStringLiteral("Bee"), QStringLiteral("b"));
    definition(QStringLiteral("A.qel2"), QStringLiteral("Ay"), QStringLiteral("a"));
    definition(QStringLiteral("c.QEL2"), QStringLiteral("Cee"), QStringLiteral("c"));
    definition(QStringLiteral("xqel2"), QStringLiteral("Ex"), QStringLiteral("x"));
    definition(QStringLiteral("notes.txt"), QStringLiteral("Text"), QStringLiteral("txt"));
    definition(QStringLiteral(".hidden.qel2"), QStringLiteral("Hidden"), QStringLiteral("hid"));
    QDir().mkpath(TestSupport::path(QStringLiteral("language/folder.qel2")));

    LoadLanguages(state, this);

    // The menu always opens with "Normal Text" and a "-" separator. The loaded languages follow,
    // captioned by each definition's Name rather than by its file name.
    EXPECT_EQ(menuCaptions(), (QStringList{QStringLiteral("Normal Text"), QStringLiteral("-"), QStringLiteral("Ay"),
                                           QStringLiteral("Bee"), QStringLiteral("Cee"), QStringLiteral("Ex")}));
    // Each table row reads "extension=language name", and the rows come in the order the files
    // loaded.
    EXPECT_EQ(tableRows(), (QStringList{QStringLiteral("a=Ay"), QStringLiteral("b=Bee"), QStringLiteral("c=Cee"),
                                        QStringLiteral("x=Ex")}));
    QStringList tags;
    QList<int> indices;
    // Every action, including "Normal Text" and the separator, is named "lang" and starts
    // unchecked. Index counts positions across the whole menu, so the fixed entries take 0 and 1.
    for (QAction *item : menu.actions()) {
        tags.append(item->property("Tag").toString());
        indices.append(item->property("Index").toInt());
        EXPECT_EQ(item->objectName(), QStringLiteral("lang"));
        EXPECT_FALSE(item->isChecked());
    }
    // The first two tags belong to "Normal Text" and the separator, so the file names start at
    // position 2.
    EXPECT_EQ(tags.mid(2), (QStringList{QStringLiteral("A.qel2"), QStringLiteral("b.qel2"), QStringLiteral("c.QEL2"),
                                        QStringLiteral("xqel2")}));
    EXPECT_EQ(indices, (QList<int>{0, 1, 2, 3, 4, 5}));
    // Registry lookup ignores letter case, so "CEE" finds "Cee". "Text" was never registered
    // because "notes.txt" was not loaded.
    EXPECT_TRUE(LanguageRegistry::find(QStringLiteral("CEE")));
    EXPECT_FALSE(LanguageRegistry::find(QStringLiteral("Text")));
}

TEST_F(LanguageTest, NamesEqualButForLetterCaseKeepByteOrder)
{
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_EQ(LanguageFileNames(QStringLiteral("/no/such/folder")), QStringList());
    definition(QStringLiteral("b.qel2"), QStringLiteral("Small"), QStringLiteral("s"));
    definition(QStringLiteral("B.qel2"), QStringLiteral("Capital"), QStringLiteral("s"));
    // The two names are equal when letter case is ignored, so the tie falls back to byte order.
    // 'B' (0x42) sorts before 'b' (0x62).
    EXPECT_EQ(LanguageFileNames(state.Folders.Language),
              (QStringList{QStringLiteral("B.qel2"), QStringLiteral("b.qel2")}));
}

// "a.qel2" loads first and claims "c" and "h". CPP's "H" matches the claimed "h" when letter case
// is ignored, so it is dropped from both the table and CPP's filters.
TEST_F(LanguageTest, FirstDefinitionKeepsAnExtension)
{
    definition(QStringLiteral("a.qel2"), QStringLiteral("C"), QStringLiteral("c h"));
    definition(QStringLiteral("b.qel2"), QStringLiteral("CPP"), QStringLiteral("cpp H hpp"));
    LoadLanguages(state, this);
    EXPECT_EQ(tableRows(), (QStringList{QStringLiteral("c=C"), QStringLiteral("h=C"), QStringLiteral("cpp=CPP"),
                                        QStringLiteral("hpp=CPP")}));
    // Each language appends "|<Name> Source Files|*.ext;*.ext" to the "Text Files|*.txt" default.
    EXPECT_EQ(state.Filters.Open,
              QStringLiteral("Text Files|*.txt|C Source Files|*.c;*.h|CPP Source Files|*.cpp;*.hpp"));
    // Each extension also adds ";*.ext" to "Most Files|*.htm", in load order.
    EXPECT_EQ(state.Filters.MostFiles, QStringLiteral("Most Files|*.htm;*.c;*.h;*.cpp;*.hpp"));
    EXPECT_TRUE(LanguageRegistry::find(QStringLiteral("cpp")));
}

// One row of the extension table: a case title, the extension list written into "L"'s definition,
// and the table rows expected after "k=First". It also holds the suffix expected on the Most Files
// filter.
struct ExtensionCase {
    const char *title;
    QString extensions;
    QStringList rows;
    QString openFilterEntry; // what the reload appends to the default
    QString mostFiles;
};

// Lets gtest print a failing case by its title instead of dumping the struct's bytes.
void PrintTo(const ExtensionCase &c, std::ostream *out)
{
    *out << c.title;
}

class ExtensionLists : public LanguageTest, public testing::WithParamInterface<ExtensionCase>
{};

TEST_P(ExtensionLists, GiveRowsAndFilters)
{
    const ExtensionCase &c = GetParam();
    // "k" is claimed first by another language.
    definition(QStringLiteral("0.qel2"), QStringLiteral("First"), QStringLiteral("k"));
    definition(QStringLiteral("1.qel2"), QStringLiteral("L"), c.extensions);
    LoadLanguages(state, this);
    // mid(1) drops the "k=First" row that the first definition always contributes.
    EXPECT_EQ(tableRows().mid(1), c.rows);
    // The Open filter is the default plus First's entry for "*.k", followed by whatever "L" adds.
    EXPECT_EQ(state.Filters.Open, QStringLiteral("Text Files|*.txt|First Source Files|*.k") + c.openFilterEntry);
    EXPECT_EQ(state.Filters.MostFiles, QStringLiteral("Most Files|*.htm;*.k") + c.mostFiles);
    EXPECT_TRUE(LanguageRegistry::find(QStringLiteral("L")));
}

// In these cases "*" gets a table row but no filter pattern. When "*" or a claimed extension comes
// last, the Open entry ends in ";" while Most Files does not. A trailing "|" and repeated blanks
// yield no extension. If every extension was claimed, the entry has no patterns. An empty or blank
// list adds no entry at all.
INSTANTIATE_TEST_SUITE_P(
    Extensions, ExtensionLists,
    testing::Values(
        ExtensionCase{"two",
                      QStringLiteral("c h"),
                      {QStringLiteral("c=L"), QStringLiteral("h=L")},
                      QStringLiteral("|L Source Files|*.c;*.h"),
                      QStringLiteral(";*.c;*.h")},
        ExtensionCase{"star gets a row only",
                      QStringLiteral("* c"),
                      {QStringLiteral("*=L"), QStringLiteral("c=L")},
                      QStringLiteral("|L Source Files|*.c"),
                      QStringLiteral(";*.c")},
        ExtensionCase{"star last",
                      QStringLiteral("c *"),
                      {QStringLiteral("c=L"), QStringLiteral("*=L")},
                      QStringLiteral("|L Source Files|*.c;"),
                      QStringLiteral(";*.c")},
        ExtensionCase{"trailing bar",
                      QStringLiteral("c|"),
                      {QStringLiteral("c=L")},
                      QStringLiteral("|L Source Files|*.c"),
                      QStringLiteral(";*.c")},
        ExtensionCase{"last one claimed before",
                      QStringLiteral("c k"),
                      {QStringLiteral("c=L")},
                      QStringLiteral("|L Source Files|*.c;"),
                      QStringLiteral(";*.c")},
        ExtensionCase{
            "all claimed before", QStringLiteral("k K"), {}, QStringLiteral("|L Source Files|"), QStringLiteral("")},
        ExtensionCase{"two blanks",
                      QStringLiteral("c  h"),
                      {QStringLiteral("c=L"), QStringLiteral("h=L")},
                      QStringLiteral("|L Source Files|*.c;*.h"),
                      QStringLiteral(";*.c;*.h")},
        ExtensionCase{"capitals kept",
                      QStringLiteral("HTM"),
                      {QStringLiteral("HTM=L")},
                      QStringLiteral("|L Source Files|*.HTM"),
                      QStringLiteral(";*.HTM")},
        ExtensionCase{"empty list", QStringLiteral(""), {}, QStringLiteral(""), QStringLiteral("")},
        ExtensionCase{"blanks only", QStringLiteral("   "), {}, QStringLiteral(""), QStringLiteral("")}),
    [](const testing::TestParamInfo<ExtensionCase> &info) {
        // gtest test names allow only letters, digits and '_', so every other character of the
        // title becomes '_'. For example, "star gets a row only" becomes "star_gets_a_row_only".
        // The cast to unsigned char keeps isalnum defined for bytes above 127.
        std::string name;
        for (const char *p = info.param.title; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(LanguageTest, BreakFlagPutsASeparatorBeforeItsLanguage)
{
    // "Break=1" and "Break=True" each put a separator before their language; "Break=0" adds none.
    // The menu is therefore Normal Text, -, -, A, -, B, C.
    definition(QStringLiteral("a.qel2"), QStringLiteral("A"), QStringLiteral("a"), {QStringLiteral("Break=1")});
    definition(QStringLiteral("b.qel2"), QStringLiteral("B"), QStringLiteral("b"), {QStringLiteral("Break=True")});
    definition(QStringLiteral("c.qel2"), QStringLiteral("C"), QStringLiteral("c"), {QStringLiteral("Break=0")});
    LoadLanguages(state, this);
    EXPECT_EQ(menuCaptions(),
              (QStringList{QStringLiteral("Normal Text"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("A"),
                           QStringLiteral("-"), QStringLiteral("B"), QStringLiteral("C")}));
    // Position 2 is A's break separator, and it carries an empty Tag.
    EXPECT_TRUE(menu.actions().at(2)->isSeparator());
    EXPECT_TRUE(menu.actions().at(2)->property("Tag").toString().isEmpty());
    // Separators are not languages, so "-" is never reported as one.
    EXPECT_FALSE(LangMenuExists(QStringLiteral("-")));
}

// "Same" and "same" each get a menu entry and a table row. The registry, keyed without regard to
// letter case, keeps a single language: the later file's, with Case=1. That is why caseSensitive
// is true and names() has one entry.
TEST_F(LanguageTest, TwoFilesWithOneNameRegisterTheLater)
{
    definition(QStringLiteral("a.qel2"), QStringLiteral("Same"), QStringLiteral("x"), {QStringLiteral("Case=0")});
    definition(QStringLiteral("b.qel2"), QStringLiteral("same"), QStringLiteral("y"), {QStringLiteral("Case=1")});
    LoadLanguages(state, this);
    EXPECT_EQ(menuCaptions(), (QStringList{QStringLiteral("Normal Text"), QStringLiteral("-"), QStringLiteral("Same"),
                                           QStringLiteral("same")}));
    EXPECT_EQ(tableRows(), (QStringList{QStringLiteral("x=Same"), QStringLiteral("y=same")}));
    ASSERT_TRUE(LanguageRegistry::find(QStringLiteral("SAME")));
    EXPECT_TRUE(LanguageRegistry::find(QStringLiteral("SAME"))->caseSensitive);
    EXPECT_EQ(LanguageRegistry::names().size(), 1);
}

// The name check ignores letter case and never counts the fixed "Normal Text" entry, whether
// before or after a load.
TEST_F(LanguageTest, LangMenuExistsIgnoresLetterCaseButNotNormalText)
{
    EXPECT_FALSE(LangMenuExists(QStringLiteral("Normal Text")));
    definition(QStringLiteral("a.qel2"), QStringLiteral("Perl"), QStringLiteral("pl"));
    LoadLanguages(state, this);
    EXPECT_TRUE(LangMenuExists(QStringLiteral("PERL")));
    EXPECT_TRUE(LangMenuExists(QStringLiteral("perl")));
    EXPECT_FALSE(LangMenuExists(QStringLiteral("Normal Text")));
    EXPECT_FALSE(LangMenuExists(QStringLiteral("Python")));
}

// The first load yields 5 actions: Normal Text, the fixed separator, A's break separator, A and B.
TEST_F(LanguageTest, ReloadLeavesNothingOfThePreviousLoad)
{
    const QString first = definition(QStringLiteral("a.qel2"), QStringLiteral("A"), QStringLiteral("a"),
                                     {QStringLiteral("Break=1")});
    definition(QStringLiteral("b.qel2"), QStringLiteral("B"), QStringLiteral("b"));
    LoadLanguages(state, this);
    ASSERT_EQ(menu.actions().size(), 5);
    QFile::remove(first);
    // "b.qel2" is rewritten with a new name and extension. The second load must therefore drop A,
    // its separator, the old B row and the old filter entries, rebuilding everything from the
    // defaults rather than appending.
    definition(QStringLiteral("b.qel2"), QStringLiteral("B2"), QStringLiteral("bb"));
    LoadLanguages(state, this);
    EXPECT_EQ(menuCaptions(), (QStringList{QStringLiteral("Normal Text"), QStringLiteral("-"), QStringLiteral("B2")}));
    EXPECT_EQ(tableRows(), (QStringList{QStringLiteral("bb=B2")}));
    EXPECT_EQ(state.Filters.Open, QStringLiteral("Text Files|*.txt|B2 Source Files|*.bb"));
    EXPECT_EQ(state.Filters.MostFiles, QStringLiteral("Most Files|*.htm;*.bb"));
    EXPECT_EQ(LanguageRegistry::names(), QStringList{QStringLiteral("B2")});
    EXPECT_FALSE(LangMenuExists(QStringLiteral("A")));
}

TEST_F(LanguageTest, EmptyOrMissingFolderLeavesDefaults)
{
    // The loop runs once with the existing but empty language folder and once with a folder that
    // does not exist. Each pass first plants a stale registry entry and a changed Open filter, so
    // the reload is seen to clear and reset them even when no file loads.
    for (const QString &folder : {state.Folders.Language, TestSupport::path(QStringLiteral("nowhere/"))}) {
        state.Folders.Language = folder;
        LanguageRegistry::registerLanguage(QStringLiteral("Stale"), LanguageDefinition{});
        state.Filters.Open = QStringLiteral("changed");
        LoadLanguages(state, this);
        EXPECT_EQ(menuCaptions(), (QStringList{QStringLiteral("Normal Text"), QStringLiteral("-")}));
        EXPECT_TRUE(ExtensionTable::rows().isEmpty());
        EXPECT_EQ(state.Filters.Open, state.Filters.DefaultOpen);
        EXPECT_EQ(state.Filters.MostFiles, state.Filters.DefaultMostFiles);
        EXPECT_TRUE(LanguageRegistry::names().isEmpty());
    }
}

TEST_F(LanguageTest, ReloadRunsTheNeighboursSetUpsInOrderAndSurvivesTheirAbsence)
{
    definition(QStringLiteral("a.qel2"), QStringLiteral("A"), QStringLiteral("a"));
    QStringList calls;
    // The hooks record the call order. The workdesk hook already sees the rebuilt Open filter.
    workdeskReload = [&] { calls << QStringLiteral("workdesk:") + state.Filters.Open; };
    // The lookup hook runs after the menu holds its 3 actions: Normal Text, the separator and A.
    lookupReload = [&] { calls << QStringLiteral("lookup:%1").arg(menu.actions().size()); };
    LoadLanguages(state, this);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("workdesk:Text Files|*.txt|A Source Files|*.a"),
                                  QStringLiteral("lookup:3")}));
    EXPECT_EQ(newMenu.actions().size(), 3);

    // Without a host the reload fills the tables only.
    LoadLanguages(state, nullptr);
    // With a null host neither hook runs again, so the count stays at 2.
    EXPECT_EQ(calls.size(), 2);
    EXPECT_EQ(tableRows(), QStringList{QStringLiteral("a=A")});
    // The tables are still filled, and "a" matches the loaded name "A" regardless of letter case.
    EXPECT_TRUE(LangMenuExists(QStringLiteral("a")));
}

// Filters live in each AppState. A fresh AppState starts from the start constants, and loading
// into it leaves the other state's filters untouched.
TEST_F(LanguageTest, TheFiltersBelongToTheStateTheLanguagesLoadInto)
{
    definition(QStringLiteral("a.qel2"), QStringLiteral("A"), QStringLiteral("a"));
    LoadLanguages(state, this);
    const FileFilters loaded = state.Filters;
    AppState other;
    EXPECT_EQ(other.Filters.Open, kStartOpenFilter);
    EXPECT_EQ(other.Filters.MostFiles, kStartMostFilesFilter);

    // Copying Folders points the second state at the same language folder, so it loads the same
    // single definition.
    other.Folders = state.Folders;
    LoadLanguages(other, nullptr);
    EXPECT_EQ(other.Filters.Open, kStartOpenFilter + QStringLiteral("|A Source Files|*.a"));
    EXPECT_EQ(other.Filters.MostFiles, kStartMostFilesFilter + QStringLiteral(";*.a"));
    EXPECT_EQ(state.Filters.Open, loaded.Open);
    EXPECT_EQ(state.Filters.MostFiles, loaded.MostFiles);
}

TEST_F(LanguageTest, LanguagePropertiesReachTheRegistry)
{
    // Written as raw key lines, so the keys below are read exactly as a definition file spells
    // them.
    writeDefinition(QStringLiteral("p.qel2"),
                    {QStringLiteral("Name=P"), QStringLiteral("Case=1"), QStringLiteral("Style=1"),
                     QStringLiteral("Keywords=if else"), QStringLiteral("Multi Line Comments 1=/* (*"),
                     QStringLiteral("Multi Line Comments 2=*/ *)"), QStringLiteral("Tag Entities=&amp;"),
                     QStringLiteral("Termination Character=;")});
    LoadLanguages(state, this);
    const auto found = LanguageRegistry::find(QStringLiteral("p"));
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->caseSensitive);
    // Case=1 sets caseSensitive, and Style=1 selects the Sgml style.
    EXPECT_EQ(found->style, LanguageDefinition::Sgml);
    // Values separated by blanks are stored one per line, so "if else" becomes "if\nelse".
    EXPECT_EQ(found->list(LanguageList::Keywords), QStringLiteral("if\nelse"));
    EXPECT_EQ(found->list(LanguageList::MultiLineCommentStarts), QStringLiteral("/*\n(*"));
    EXPECT_EQ(found->list(LanguageList::MultiLineCommentEnds), QStringLiteral("*/\n*)"));
    EXPECT_EQ(found->list(LanguageList::TagEntities), QStringLiteral("&amp;"));
    EXPECT_EQ(found->list(LanguageList::TerminationCharacter), QStringLiteral(";"));
    // Each property row's Caption matches languageListCaption for the list with the same index.
    // Row kLangPropCount is an empty end row.
    for (int row = 0; row < kLangPropCount; ++row)
        EXPECT_EQ(LangProps()[size_t(row)].Caption, languageListCaption(LanguageList(row)));
    EXPECT_TRUE(LangProps()[kLangPropCount].Caption.isEmpty());
}

// A definition file's key finds its property row in any letter case; the
// empty last row is no property.
TEST(LangPropsTable, KeysFindTheirRowInAnyLetterCase)
{
    // A row of -1 means the key names no list property. This covers "Name", the empty key, and
    // "Keywords " with its trailing blank, which is not trimmed.
    struct Case {
        const char *key;
        int row;
    } cases[] = {
        {"Keywords", 0}, {"keywords", 0}, {"ESCAPE CHARACTER", 2}, {"Tag Entities", 11}, {"termination character", 12},
        {"Name", -1},    {"", -1},        {"Keywords ", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LangPropIndex(QString::fromLatin1(c.key)), c.row) << c.key;
    // Besides its caption, each row carries a description; row 2 is the escape characters row.
    EXPECT_EQ(LangProps()[2].Description, QStringLiteral("Escape Character(s) of this language"));
}

} // namespace
