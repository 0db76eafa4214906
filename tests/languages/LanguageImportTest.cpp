// The Edit Language dialog's import from a language registered with the
// source views.
#include "LanguageDialogFixtures.h"

#include <QCheckBox>

namespace {

// Builds the registered source language from newline-separated lists. "end if" contains a blank so
// the tests can follow how such an item is imported.
LanguageDefinition source(bool caseSensitive, int style)
{
    LanguageDefinition definition;
    definition.caseSensitive = caseSensitive;
    definition.style = style;
    definition.setList(LanguageList::Keywords, QStringLiteral("if\nelse\nend if"));
    definition.setList(LanguageList::Operators, QStringLiteral("+\n-"));
    definition.setList(LanguageList::SingleLineComments, QStringLiteral("//"));
    definition.setList(LanguageList::TagEntities, QStringLiteral("&amp;"));
    return definition;
}

// Every test starts with "Src" registered as case sensitive in the SGML style, so an import has
// something to copy.
class LanguageImport : public LanguageDialogTest
{
protected:
    void SetUp() override
    {
        LanguageDialogTest::SetUp();
        LanguageRegistry::registerLanguage(QStringLiteral("Src"), source(true, LanguageDefinition::Sgml));
    }

    // Chooses the language in the import box (added when the box lacks it) and imports.
    static void importFrom(frmLangDef &d, const QString &language)
    {
        // The import box is filled from the Language menu, and registering Src does not add it
        // there. The helper therefore adds the entry when it is missing.
        if (d.cmbBase->findText(language) < 0)
            d.cmbBase->addItem(language);
        d.cmbBase->setCurrentIndex(d.cmbBase->findText(language));
        // cmdImp_Click opens the strip, and cmdDoImp_Click performs the import and closes it
        // again.
        d.cmdImp_Click();
        d.cmdDoImp_Click();
    }

    // Collects the stored list of every property row in LangProps order, so whole-dialog
    // comparisons are possible.
    static QStringList values(const frmLangDef &d)
    {
        QStringList all;
        for (int row = 0; row < kLangPropCount; ++row)
            all << d.PropertyValues(row);
        return all;
    }
};

// "end if" is imported as "end&spc;if" so that the space-separated list keeps it as one item. The
// values box shows the same text. Imported items are appended after values already present, such
// as "do while".
TEST_F(LanguageImport, ItemsWithBlanksKeepThemAsSpc)
{
    QStringList imported;
    runDefinition(QStringLiteral("new"), QString(), [&](frmLangDef &d) {
        importFrom(d, QStringLiteral("Src"));
        imported << d.PropertyValues(0) << d.txtValues->toPlainText();
        typeValues(d, 0, QStringLiteral("do while"));
        importFrom(d, QStringLiteral("Src"));
        imported << d.PropertyValues(0);
    });
    EXPECT_EQ(imported, (QStringList{QStringLiteral("if else end&spc;if"), QStringLiteral("if else end&spc;if"),
                                     QStringLiteral("do while if else end&spc;if")}));
}

// Text inserted straight into the box, without changing property first, is still stored before the
// import and stays in front of the imported items.
TEST_F(LanguageImport, TypedValuesNotYetCommittedAreKept)
{
    QString keywords;
    runDefinition(QStringLiteral("new"), QString(), [&](frmLangDef &d) {
        d.cmbProp->setCurrentIndex(0);
        d.txtValues->setFocus();
        d.txtValues->insertPlainText(QStringLiteral("loop"));
        importFrom(d, QStringLiteral("Src"));
        keywords = d.PropertyValues(0);
    });
    EXPECT_EQ(keywords, QStringLiteral("loop if else end&spc;if"));
}

// A second import appends every list again: "a" becomes "a a", and an empty row stays empty. Rows
// 1, 7 and 11 receive the operators, single-line comments and tag entities.
TEST_F(LanguageImport, ImportingTwiceDoublesEveryList)
{
    QStringList once, twice;
    runDefinition(QStringLiteral("new"), QString(), [&](frmLangDef &d) {
        importFrom(d, QStringLiteral("Src"));
        once = values(d);
        importFrom(d, QStringLiteral("Src"));
        twice = values(d);
    });
    ASSERT_EQ(once.size(), kLangPropCount);
    EXPECT_EQ(once.at(1), QStringLiteral("+ -"));
    EXPECT_EQ(once.at(7), QStringLiteral("//"));
    EXPECT_EQ(once.at(11), QStringLiteral("&amp;"));
    for (int row = 0; row < kLangPropCount; ++row) {
        const QString expected = once.at(row).isEmpty() ? QString() : once.at(row) + QLatin1Char(' ') + once.at(row);
        EXPECT_EQ(twice.at(row), expected) << row;
    }
}

// Case and style are copied from the source only while the name is empty or all blanks. With
// "Named", the checkbox stays off and the style stays Procedural.
TEST_F(LanguageImport, CaseAndStyleFollowTheSourceOnlyWhileTheNameIsBlank)
{
    struct Case {
        QString name;
        bool checked;
        QString style;
    };
    for (const Case &c : {Case{QString(), true, QStringLiteral("SGML Style")},
                          Case{QStringLiteral("  "), true, QStringLiteral("SGML Style")},
                          Case{QStringLiteral("Named"), false, QStringLiteral("Procedural Style")}}) {
        bool checked = !c.checked;
        QString style;
        runDefinition(QStringLiteral("new"), QString(), [&](frmLangDef &d) {
            d.txtName->setText(c.name);
            importFrom(d, QStringLiteral("Src"));
            checked = d.chkLang->isChecked();
            style = d.cmbStyle->currentText();
        });
        EXPECT_EQ(checked, c.checked) << c.name.toStdString();
        EXPECT_EQ(style, c.style) << c.name.toStdString();
    }
}

// Two of the definitions carry Break=1. The box is expected to hold "(None)" followed by the three
// names in alphabetical order, with "(None)" selected.
TEST_F(LanguageImport, TheImportBoxListsTheLanguageMenuWithoutSeparators)
{
    definition(QStringLiteral("B.qel2"), QStringLiteral("Bee"), QStringLiteral("b"), {QStringLiteral("Break=1")});
    definition(QStringLiteral("A.qel2"), QStringLiteral("Ay"), QStringLiteral("a"));
    definition(QStringLiteral("C.qel2"), QStringLiteral("Cee"), QStringLiteral("c"), {QStringLiteral("Break=1")});
    LoadLanguages(state, this);
    QStringList items;
    runDefinition(QStringLiteral("new"), QString(), [&](frmLangDef &d) {
        for (int i = 0; i < d.cmbBase->count(); ++i)
            items << d.cmbBase->itemText(i);
        EXPECT_EQ(d.cmbBase->currentIndex(), 0);
    });
    EXPECT_EQ(items, (QStringList{QStringLiteral("(None)"), QStringLiteral("Ay"), QStringLiteral("Bee"),
                                  QStringLiteral("Cee")}));
}

// Both "(None)" and a listed but unregistered language show the failure box. They leave every
// value unchanged, close the strip, re-enable Import and leave Case off.
TEST_F(LanguageImport, NoneOrAVanishedLanguageChangesNothing)
{
    for (const QString &language : {QStringLiteral("(None)"), QStringLiteral("Src")}) {
        // In the second pass, Src is unregistered but importFrom still lists it, so the name is
        // offered while its definition is gone.
        if (language == QLatin1String("Src"))
            LanguageRegistry::unregisterLanguage(language);
        expectBox(QStringLiteral("Unable to import the definitions"));
        QStringList before, after;
        bool stripClosed = false;
        runDefinition(QStringLiteral("new"), QString(), [&](frmLangDef &d) {
            typeValues(d, 0, QStringLiteral("kept"));
            before = values(d);
            importFrom(d, language);
            after = values(d);
            stripClosed = !d.picImp->isVisible() && d.cmdImp->isEnabled() && !d.chkLang->isChecked();
        });
        EXPECT_EQ(after, before) << language.toStdString();
        EXPECT_TRUE(stripClosed) << language.toStdString();
    }
    ASSERT_EQ(shown().size(), 2);
    EXPECT_TRUE(shown().at(0).contains(QStringLiteral("icon=64"))) << shown().at(0).toStdString();
}

// The strip starts hidden. While it is open, Import is disabled so it cannot be opened twice, and
// performing the import hides the strip and enables the button again.
TEST_F(LanguageImport, ImportShowsTheStripAndAddClosesIt)
{
    runDefinition(QStringLiteral("new"), QString(), [&](frmLangDef &d) {
        EXPECT_FALSE(d.picImp->isVisible());
        EXPECT_EQ(d.cmdImp->text(), QStringLiteral("Import >>"));
        EXPECT_EQ(d.cmdImp->toolTip(), QStringLiteral("Import From Another Language"));
        d.cmdImp_Click();
        EXPECT_TRUE(d.picImp->isVisible());
        EXPECT_FALSE(d.cmdImp->isEnabled());
        d.cmbBase->addItem(QStringLiteral("Src"));
        d.cmbBase->setCurrentIndex(d.cmbBase->count() - 1);
        d.cmdDoImp_Click();
        EXPECT_FALSE(d.picImp->isVisible());
        EXPECT_TRUE(d.cmdImp->isEnabled());
    });
}

// The saved file keeps "&spc;". After a reload, the registry joins the list with newlines and the
// item is still "end&spc;if".
TEST_F(LanguageImport, AnImportedItemIsSavedAndRegisteredWithSpc)
{
    runDefinition(QStringLiteral("new"), QString(), [&](frmLangDef &d) {
        d.txtName->setText(QStringLiteral("Copy"));
        importFrom(d, QStringLiteral("Src"));
        d.cmdOK_Click();
    });
    EXPECT_TRUE(TestSupport::readFile(state.Folders.Language + QStringLiteral("Copy.qel2"))
                    .contains("\r\nKeywords=if else end&spc;if\r\n"));
    LoadLanguages(state, this);
    const auto registered = LanguageRegistry::find(QStringLiteral("Copy"));
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->list(LanguageList::Keywords), QStringLiteral("if\nelse\nend&spc;if"));
}

} // namespace
