// What the editor asks of the extension table, and the lists built from it.
#include "LanguageFixtures.h"

#include "languages/DocumentTypes.h"
#include "platform/ImageList.h"
#include "platform/ListView.h"

#include <QAction>

using namespace Dalvex;

namespace {

class DocumentTypes : public LanguageTest
{
protected:
    // Two definitions share the extension h, in any letter case: C lists "c H" and Web Page lists
    // "h htm". LoadLanguages then builds the table from both.
    void loadTwo()
    {
        definition(QStringLiteral("a.qel2"), QStringLiteral("C"), QStringLiteral("c H"));
        definition(QStringLiteral("b.qel2"), QStringLiteral("Web Page"), QStringLiteral("h htm"));
        LoadLanguages(state, this);
    }
};

TEST_F(DocumentTypes, LanguageForExtension)
{
    loadTwo();
    // Lookup ignores letter case and surrounding blanks, and h resolves to C, not Web Page. An
    // unknown or empty extension gives an empty string.
    const std::pair<const char *, const char *> cases[] = {
        {"c", "C"}, {"C", "C"}, {"  h ", "C"}, {"HTM", "Web Page"}, {"htm", "Web Page"}, {"cpp", ""}, {"", ""},
    };
    for (const auto &[extension, language] : cases)
        EXPECT_EQ(GetLangForExt(QLatin1String(extension)), QLatin1String(language)) << extension;
}

TEST_F(DocumentTypes, FirstExtensionOfALanguage)
{
    loadTwo();
    // The language name is matched regardless of case and blanks. Web Page's first extension comes
    // back as htm, not h, because the table's h row belongs to C.
    EXPECT_EQ(GetExtForLang(QStringLiteral("c")), QStringLiteral("c"));
    EXPECT_EQ(GetExtForLang(QStringLiteral(" web page ")), QStringLiteral("htm"));
    // A language with no table rows gives an empty string.
    EXPECT_EQ(GetExtForLang(QStringLiteral("Normal Text")), QString());
}

TEST_F(DocumentTypes, ListsFromTheTable)
{
    loadTwo();
    // Text Document comes first, then one filter pair per table row. Each extension keeps its case
    // as written, e.g. "*.H", and Web Page's h does not appear.
    EXPECT_EQ(BuildSaveFilter(), QStringLiteral("Text Document|*.txt|c - C Source File|*.c|H - C Source File|*.H|"
                                                "htm - Web Page Source File|*.htm"));

    QStringList texts;
    QStringList tags;
    for (QAction *item : newMenu.actions()) {
        texts << item->text();
        tags << item->property("Tag").toString();
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Text Document"), QStringLiteral("-"),
                                  QStringLiteral("c - C Source Document"), QStringLiteral("H - C Source Document"),
                                  QStringLiteral("htm - Web Page Source Document")}));
    // Each action's Tag holds its extension; Text Document is tagged "TXT" and the separator "-".
    EXPECT_EQ(tags, (QStringList{QStringLiteral("TXT"), QStringLiteral("-"), QStringLiteral("c"), QStringLiteral("H"),
                                 QStringLiteral("htm")}));
    EXPECT_TRUE(newMenu.actions().at(1)->isSeparator());

    ImageList images;
    for (int i = 0; i < 3; ++i)
        images.add(QStringLiteral("k%1").arg(i), QIcon());
    ListView list;
    list.setSmallIcons(&images);
    // This row must be gone after filling, so four rows remain, not five.
    list.addItem(QStringLiteral("stale row"));
    FillDocTypeList(&list);
    ASSERT_EQ(list.topLevelItemCount(), 4);
    const QStringList wantedTags{QStringLiteral("TXT"), QStringLiteral("c"), QStringLiteral("H"),
                                 QStringLiteral("htm")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.topLevelItem(i)->data(0, kDocTypeTagRole).toString(), wantedTags[i]);
        // Every row gets small icon 3.
        EXPECT_EQ(ListView::itemSmallIcon(list.topLevelItem(i)), QVariant(3));
    }
    EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("Text Document"));
    EXPECT_EQ(list.topLevelItem(3)->text(0), QStringLiteral("htm - Web Page Source Document"));
}

TEST_F(DocumentTypes, EmptyTable)
{
    // With no definitions loaded, the lists hold only the Text Document entry, and the menu has
    // two actions.
    LoadLanguages(state, this);
    EXPECT_EQ(BuildSaveFilter(), QStringLiteral("Text Document|*.txt"));
    ASSERT_EQ(newMenu.actions().size(), 2);
    EXPECT_EQ(newMenu.actions().at(0)->text(), QStringLiteral("Text Document"));
    ListView list;
    FillDocTypeList(&list);
    ASSERT_EQ(list.topLevelItemCount(), 1);
    EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("Text Document"));
    // A null list is accepted.
    FillDocTypeList(nullptr);
    EXPECT_EQ(GetLangForExt(QStringLiteral("c")), QString());
    EXPECT_EQ(GetExtForLang(QStringLiteral("C")), QString());
}

} // namespace
