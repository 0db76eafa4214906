// The Language menu and the language handlers of the main window.
#include "RunMenuFixture.h"
#include "ModalAnswer.h"

#include "languages/frmLang.h"

#include "automation/LateBinding.h"
#include "panes/TabStrip.h"

#include <QComboBox>
#include <QLabel>
#include <QToolBar>

using namespace Dalvex;

namespace {

// Adds to the run-menu fixture a language without extensions and three lookup files; both are
// written before RunMenuTest::SetUp starts the editor, so it reads them.
class LanguageMenu : public RunMenuTest
{
protected:
    void SetUp() override
    {
        // A language that names no extension.
        define(QStringLiteral("Bare.qel2"), "Name=Bare\r\nKeywords=y\r\n");
        // Three lookup files for every language, read by the lookup toolbox.
        folders() = ProgramFolders::below(TestSupport::path(QStringLiteral("program")));
        // Each lookup file names itself with /pname and applies to all languages with /plang=all.
        for (const char *name : {"One", "Two", "Three"}) {
            TestSupport::writeFile(
                QStringLiteral("program/lookup/%1.luk").arg(QString::fromLatin1(name)),
                QStringLiteral("/pname=%1\r\n/plang=all\r\nx\r\n").arg(QString::fromLatin1(name)).toUtf8());
        }
        // Called last, so the editor starts with the files above in place.
        RunMenuTest::SetUp();
    }

    // The lookup toolbox form; null while it is not loaded.
    QWidget *lookup() const { return Forms::find(QStringLiteral("frmLookup")); }
};

TEST_F(LanguageMenu, AnUntitledDocumentIsRenamedForTheChosenLanguage)
{
    CreateNewDocument(main, QStringLiteral("txt"));
    CreateNewDocument(main, QStringLiteral("txt"));
    // Three untitled documents make the third one's NewCount 3, the number each caption ends with.
    frmDoc *third = CreateNewDocument(main, QStringLiteral("txt"));
    ASSERT_NE(third, nullptr);
    QApplication::processEvents();
    ASSERT_EQ(activeDocument(), third);
    ASSERT_EQ(third->NewCount, 3);
    // Each language renames the untitled caption with its extension in brackets: C gives c, Normal
    // Text gives Txt, Bare names no extension and gives empty brackets, Python gives py.
    const struct {
        const char *language;
        const char *caption;
        const char *checked;
    } cases[] = {
        {"C", "> New Document (c) 3", "C"},
        {"Normal Text", "> New Document (Txt) 3", "Normal Text"},
        {"Bare", "> New Document () 3", "Bare"},
        {"Python", "> New Document (py) 3", "Python"},
    };
    for (const auto &c : cases) {
        choose(QString::fromUtf8(c.language));
        EXPECT_EQ(third->Caption(), QString::fromUtf8(c.caption)) << c.language;
        EXPECT_EQ(tabText(third), QString::fromUtf8(c.caption)) << c.language;
        EXPECT_EQ(checkedLanguages(), QStringList{QString::fromUtf8(c.checked)}) << c.language;
        // Normal Text is the absence of a language: the view's language and status panel 3 are
        // empty for it.
        const QString language = QString::fromUtf8(c.language) == QLatin1String("Normal Text")
                                     ? QString()
                                     : QString::fromUtf8(c.language);
        EXPECT_EQ(third->rt()->Language(), language);
        EXPECT_EQ(main->statusText(3), language) << c.language;
        // Status panel 1 shows Editing and the new caption, e.g. Editing > New Document (c) 3 for
        // C.
        EXPECT_EQ(main->statusText(1), QStringLiteral("Editing ") + QString::fromUtf8(c.caption)) << c.language;
    }
}

TEST_F(LanguageMenu, ASavedDocumentKeepsItsCaptionAndItsChosenLanguage)
{
    const QString path = file(QStringLiteral("notes.txt"));
    frmDoc *notes = open(path);
    ASSERT_NE(notes, nullptr);
    const QString tab = tabText(notes);
    choose(QStringLiteral("C"));
    // A saved document keeps its path as caption and its tab text; only NewExt follows the chosen
    // language, here c.
    EXPECT_EQ(notes->Caption(), path);
    EXPECT_EQ(tabText(notes), tab);
    EXPECT_EQ(notes->NewExt, QStringLiteral("c"));
    // Another window and back: the choice stays.
    ASSERT_NE(open(file(QStringLiteral("other.py"))), nullptr);
    // Going back to notes and focusing its view makes the main window show that document's
    // language again.
    main->mdiArea()->setActiveSubWindow(notes);
    QApplication::processEvents();
    notes->focusView();
    EXPECT_EQ(notes->rt()->Language(), QStringLiteral("C"));
    EXPECT_EQ(checkedLanguages(), QStringList{QStringLiteral("C")});
    // The lookup toolbox follows the choice, and the web controls show only for web languages.
    EXPECT_EQ(lookup()->findChild<QComboBox *>(QStringLiteral("cmbTags"))->currentText(), QStringLiteral("C"));
    EXPECT_FALSE(notes->tabMain()->isVisibleTo(notes));
}

TEST_F(LanguageMenu, SetLangTakesNormalTextInAnyLetterCase)
{
    frmDoc *document = open(file(QStringLiteral("prog.c")));
    ASSERT_NE(document, nullptr);
    const QString caption = document->Caption();
    const QString newExt = document->NewExt;
    for (const char *name : {"normal text", "NORMAL TEXT", "Normal Text", "nOrMaL tExT"}) {
        // Scripts reach it by name.
        ASSERT_TRUE(LateBinding::call(main, QStringLiteral("SetLang"), QVariantList{QStringLiteral("Python")}));
        EXPECT_EQ(document->rt()->Language(), QStringLiteral("Python"));
        EXPECT_EQ(checkedLanguages(), QStringList{QStringLiteral("Python")});
        EXPECT_EQ(main->statusText(3), QStringLiteral("Python"));
        main->SetLang(QString::fromLatin1(name));
        EXPECT_EQ(document->rt()->Language(), QString()) << name;
        EXPECT_EQ(checkedLanguages(), QStringList{QStringLiteral("Normal Text")}) << name;
    }
    // A name no definition carries leaves plain text.
    main->SetLang(QStringLiteral("Cobol"));
    // Caption and NewExt are still those of prog.c as opened, after every change above.
    EXPECT_EQ(document->rt()->Language(), QString());
    EXPECT_EQ(document->Caption(), caption);
    EXPECT_EQ(document->NewExt, newExt);
}

TEST_F(LanguageMenu, WithoutADocumentTheLanguageHandlersDoNothing)
{
    // The panel's text is kept to show that the handlers leave it as it was.
    const QString panel = main->statusText(3);
    choose(QStringLiteral("C"));
    main->SetLang(QStringLiteral("C"));
    EXPECT_EQ(checkedLanguages(), QStringList());
    EXPECT_EQ(main->statusText(3), panel);
}

TEST_F(LanguageMenu, TheIndentationToggleAppliesToTheActiveDocumentAtOnce)
{
    frmDoc *document = open(file(QStringLiteral("prog.c")));
    ASSERT_NE(document, nullptr);
    QAction *toggle = main->menuItem(QStringLiteral("mnuViewIndentation"));
    const bool before = toggle->isChecked();
    // Two rounds: the first trigger flips the toggle away from its start, the second brings it
    // back; e.g. starting unchecked, round 0 gives checked and language indentation, round 1
    // unchecked and previous-line indentation.
    for (int round = 0; round < 2; ++round) {
        toggle->trigger();
        const bool checked = toggle->isChecked();
        EXPECT_NE(checked, round == 0 ? before : !before);
        EXPECT_EQ(document->rt()->AutoIndentMode(),
                  checked ? SourceView::IndentLanguage : SourceView::IndentPreviousLine);
    }
    // Plain text has no indentation, whatever the toggle says.
    main->SetLang(QStringLiteral("Normal Text"));
    toggle->trigger();
    // Triggered after plain text is set, the toggle still leaves indentation off.
    EXPECT_EQ(document->rt()->AutoIndentMode(), SourceView::IndentOff);
}

TEST_F(LanguageMenu, TheAutoLookupToggleMovesTheToolboxButton)
{
    QAction *toggle = main->menuItem(QStringLiteral("mnuAutoLookup"));
    // The toggle starts checked; the menu item and the toolbox action auto move together each way.
    ASSERT_TRUE(toggle->isChecked());
    QAction *button = lookup()->findChild<QAction *>(QStringLiteral("auto"));
    ASSERT_NE(button, nullptr);
    toggle->trigger();
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(button->isChecked());
    // The toolbox's own button reaches the same member by name.
    ASSERT_TRUE(LateBinding::call(main, QStringLiteral("mnuAutoLookup_Click")));
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(button->isChecked());
}

TEST_F(LanguageMenu, LookupTabsAndInsertItemsReachTheToolboxAndTheDocument)
{
    // The toolbox lists its three files in the menu.
    for (int index : {2, 1, 3}) {
        QAction *tab = main->menuElement(QStringLiteral("mnuLook"), index);
        ASSERT_NE(tab, nullptr) << index;
        tab->trigger();
        EXPECT_EQ(lookup()->findChild<TabStrip *>(QStringLiteral("tbFiles"))->selectedIndex(), index);
    }

    frmDoc *document = open(file(QStringLiteral("page.c"), ""));
    ASSERT_NE(document, nullptr);
    // Entry 1 of the InsOther group, captioned Greeting; its Tag property is the text the trigger
    // inserts, line breaks as they are.
    QAction *snippet = main->loadMenuItem(QStringLiteral("InsOther"), 1, QStringLiteral("Greeting"));
    ASSERT_NE(snippet, nullptr);
    snippet->setProperty("Tag", QStringLiteral("hello\r\nworld"));
    snippet->trigger();
    // The document was opened empty, so after the insert it holds exactly the Tag.
    EXPECT_EQ(document->rt()->Text(), QStringLiteral("hello\r\nworld"));
    EXPECT_TRUE(document->Changed);
    document->Changed = false; // closes without asking
}

TEST_F(LanguageMenu, TheLanguageManagerShowsModal)
{
    bool modal = false;
    // The hook runs on the next frmLang shown modally and closes it through its click handler.
    auto shown = whenModalShown<frmLang>([&](frmLang &manager) {
        modal = manager.isModal();
        manager.cmdClose_Click();
    });
    main->menuItem(QStringLiteral("mnuLangEdit"))->trigger();
    EXPECT_TRUE(*shown);
    EXPECT_TRUE(modal);
    // After the modal run, loaded() is polled until it reports the form unloaded.
    EXPECT_TRUE(TestSupport::waitUntil([] { return !frmLang::loaded(); }));
}

} // namespace
