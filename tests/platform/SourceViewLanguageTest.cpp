/*
 * Checks the language registry and how a view uses it. Names are matched ignoring letter case but
 * kept as first spelled. Registration stores every field of a definition. A view's SetLanguage
 * refuses unknown names and emits LanguageChanged only on a real change. A parameterized suite
 * registers one list per case under the name "L" and compares what readBack returns.
 */
#include "SourceViewFixtures.h"

#include <QSignalSpy>

using namespace SourceViewFixtures;

namespace {

TEST_F(SourceViewTest, LanguagesAreFoundByNameInAnyLetterCase)
{
    // An empty name is refused.
    EXPECT_FALSE(LanguageRegistry::registerLanguage(QString(), cLike()));
    ASSERT_TRUE(LanguageRegistry::registerLanguage(QStringLiteral("HTML"), htmlLike()));
    EXPECT_TRUE(LanguageRegistry::find(QStringLiteral("html")));
    // The registered spelling comes back, not the query's.
    EXPECT_EQ(LanguageRegistry::registeredName(QStringLiteral("hTmL")), QStringLiteral("HTML"));
    // Removing an unknown name leaves the registered ones in place.
    LanguageRegistry::unregisterLanguage(QStringLiteral("nothing such"));
    EXPECT_TRUE(LanguageRegistry::find(QStringLiteral("HTML")));
    // Removal matches names ignoring case as well.
    LanguageRegistry::unregisterLanguage(QStringLiteral("html"));
    EXPECT_FALSE(LanguageRegistry::find(QStringLiteral("HTML")));
    LanguageRegistry::registerLanguage(QStringLiteral("A"), cLike());
    LanguageRegistry::registerLanguage(QStringLiteral("B"), cLike());
    LanguageRegistry::unregisterAll();
    EXPECT_TRUE(LanguageRegistry::names().isEmpty());
}

TEST_F(SourceViewTest, RegistrationKeepsEverySettingMadeBeforeIt)
{
    LanguageDefinition def = basicLike();
    // Both fields are changed away from basicLike's values, so a registry that fell back to
    // defaults would fail the checks below.
    def.caseSensitive = true;
    def.style = LanguageDefinition::Sgml;
    LanguageRegistry::registerLanguage(QStringLiteral("B"), def);
    const auto found = LanguageRegistry::find(QStringLiteral("b"));
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->caseSensitive);
    EXPECT_EQ(found->style, LanguageDefinition::Sgml);
    for (int i = 0; i < kLanguageListCount; ++i)
        EXPECT_EQ(found->lists[size_t(i)], def.lists[size_t(i)]) << languageListCaption(LanguageList(i)).toStdString();
}

TEST_F(SourceViewTest, AViewRefusesAnUnknownLanguageAndIgnoresTheSameNameAgain)
{
    LanguageRegistry::registerLanguage(QStringLiteral("Pascal"), pascalLike());
    SourceView view;
    // Counts LanguageChanged emissions across the calls below.
    QSignalSpy changed(&view, &SourceView::LanguageChanged);
    EXPECT_FALSE(view.SetLanguage(QStringLiteral("Cobol")));
    EXPECT_EQ(view.Language(), QString());
    EXPECT_TRUE(view.SetLanguage(QStringLiteral("pascal")));
    EXPECT_EQ(view.Language(), QStringLiteral("Pascal"));
    EXPECT_EQ(changed.count(), 1);
    // The same language in another letter case succeeds without a second signal.
    EXPECT_TRUE(view.SetLanguage(QStringLiteral("PASCAL")));
    EXPECT_EQ(changed.count(), 1);
    // A refused name keeps the current language.
    EXPECT_FALSE(view.SetLanguage(QStringLiteral("Cobol")));
    EXPECT_EQ(view.Language(), QStringLiteral("Pascal"));
    // An empty name clears the language and its definition, and it counts as a change.
    EXPECT_TRUE(view.SetLanguage(QString()));
    EXPECT_EQ(view.Language(), QString());
    EXPECT_FALSE(view.languageDefinition());
    EXPECT_EQ(changed.count(), 2);
    // The name is also reachable by property, as scripts use it.
    EXPECT_TRUE(view.setProperty("Language", QStringLiteral("Pascal")));
    EXPECT_EQ(view.property("Language").toString(), QStringLiteral("Pascal"));
}

// One list kind, the string registered for it, and the string readBack is expected to return.
struct ReadBackCase {
    LanguageList list;
    const char *registered;
    const char *readBack;
};

class CommentReadBackTest : public SourceViewTest, public testing::WithParamInterface<ReadBackCase>
{};

// Comment marks are read back as the commenting code takes them: the block
// mark is the text before the last LF of the start and end lists.
TEST_P(CommentReadBackTest, ReadsBackAsCommentingExpects)
{
    const ReadBackCase &c = GetParam();
    LanguageDefinition def;
    def.setList(c.list, QString::fromUtf8(c.registered));
    LanguageRegistry::registerLanguage(QStringLiteral("L"), def);
    EXPECT_EQ(LanguageRegistry::find(QStringLiteral("l"))->readBack(c.list), QString::fromUtf8(c.readBack));
}

// Block-comment lists gain a trailing LF on read-back, while line-comment and keyword lists return
// unchanged. For example, "(*\n{" reads back as "(*\n{\n", whose text before the last LF is
// "(*\n{". An empty end list stays empty.
INSTANTIATE_TEST_SUITE_P(Lists, CommentReadBackTest,
                         testing::Values(ReadBackCase{LanguageList::SingleLineComments, "//", "//"},
                                         ReadBackCase{LanguageList::SingleLineComments, "'\nRem", "'\nRem"},
                                         ReadBackCase{LanguageList::MultiLineCommentStarts, "<!--", "<!--\n"},
                                         ReadBackCase{LanguageList::MultiLineCommentEnds, "-->", "-->\n"},
                                         ReadBackCase{LanguageList::MultiLineCommentStarts, "(*\n{", "(*\n{\n"},
                                         ReadBackCase{LanguageList::MultiLineCommentEnds, "", ""},
                                         ReadBackCase{LanguageList::Keywords, "if\nelse", "if\nelse"}));

// A language file's lists reach the registry with their blanks turned into
// LFs; the block marks then read back whole.
TEST_F(SourceViewTest, BlockMarksOfAFileShapedDefinitionReadBackWhole)
{
    const QString fileLine = QStringLiteral("<!--");
    LanguageDefinition def;
    // The mark holds no blank, so the replacement leaves it as "<!--".
    def.setList(LanguageList::MultiLineCommentStarts, QString(fileLine).replace(QLatin1Char(' '), QLatin1Char('\n')));
    def.setList(LanguageList::MultiLineCommentEnds, QStringLiteral("-->"));
    LanguageRegistry::registerLanguage(QStringLiteral("HTML"), def);
    const auto found = LanguageRegistry::find(QStringLiteral("html"));
    const QString start = found->readBack(LanguageList::MultiLineCommentStarts);
    const QString end = found->readBack(LanguageList::MultiLineCommentEnds);
    // Taking the text before the last LF must yield each mark whole.
    EXPECT_EQ(start.left(start.lastIndexOf(QLatin1Char('\n'))), QStringLiteral("<!--"));
    EXPECT_EQ(end.left(end.lastIndexOf(QLatin1Char('\n'))), QStringLiteral("-->"));
}

} // namespace
