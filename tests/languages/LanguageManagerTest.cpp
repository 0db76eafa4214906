// The Language Manager: its list of definition files, its buttons and keys,
// the reload when it closes, and the Run menu's guidance.
#include "LanguageDialogFixtures.h"
#include "NamesReached.h"

#include "languages/DocumentTypes.h"
#include "platform/DialogSeam.h"

#include <QGroupBox>
#include <QListWidget>
#include <QTest>

using namespace Dalvex;

namespace {

// Helpers that read and drive the manager's lstMain list directly.
class LanguageManager : public LanguageDialogTest
{
protected:
    // The entries' texts, in the order the list shows them.
    static QStringList entries(const frmLang &manager)
    {
        QStringList texts;
        for (int i = 0; i < manager.lstMain->count(); ++i)
            texts << manager.lstMain->item(i)->text();
        return texts;
    }

    // Asserts that exactly one entry matches the text exactly, then makes that entry both current
    // and selected. A failed ASSERT returns only from this helper.
    static void select(frmLang &manager, const QString &text)
    {
        const auto found = manager.lstMain->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        manager.lstMain->setCurrentItem(found.first());
        found.first()->setSelected(true);
    }

    // The first selected entry, or nullptr when nothing is selected.
    static QListWidgetItem *selectedEntry(const frmLang &manager)
    {
        const auto selected = manager.lstMain->selectedItems();
        return selected.isEmpty() ? nullptr : selected.first();
    }
};

// One list case: its test name, the files written into the language folder, the entries expected,
// and the expected title of the fr group box.
struct ListCase {
    const char *name;
    QStringList files;
    QStringList shown;
    QString caption;
};

class ManagerList : public LanguageManager, public testing::WithParamInterface<ListCase>
{};

TEST_P(ManagerList, ShowsTheDefinitionFilesAndTheirCount)
{
    for (const QString &file : GetParam().files)
        TestSupport::writeFile(QStringLiteral("language/") + file, "Name=X\r\n");
    frmLang manager(state, this);
    EXPECT_EQ(entries(manager), GetParam().shown);
    EXPECT_EQ(manager.fr->title(), GetParam().caption);
}

// "python" sorts after "Java" because letter case is ignored. "my.lang.qel2" loses only its last
// suffix, and "c.QEL2" is accepted in any case. "notes.txt", ".hidden.qel2" and "plainqel2" are
// not listed.
INSTANTIATE_TEST_SUITE_P(
    Files, ManagerList,
    testing::Values(ListCase{"Empty", {}, {}, QStringLiteral("Language Definitions - [0 Total]")},
                    ListCase{"ThreeInNameOrder",
                             {QStringLiteral("python.qel2"), QStringLiteral("CPP.qel2"), QStringLiteral("Java.qel2")},
                             {QStringLiteral("CPP"), QStringLiteral("Java"), QStringLiteral("python")},
                             QStringLiteral("Language Definitions - [3 Total]")},
                    ListCase{"OnlyDefinitionFiles",
                             {QStringLiteral("my.lang.qel2"), QStringLiteral("c.QEL2"), QStringLiteral("notes.txt"),
                              QStringLiteral(".hidden.qel2"), QStringLiteral("plainqel2")},
                             {QStringLiteral("c"), QStringLiteral("my.lang")},
                             QStringLiteral("Language Definitions - [2 Total]")}),
    [](const testing::TestParamInfo<ListCase> &info) { return std::string(info.param.name); });

TEST_F(LanguageManager, AnEntryKeepsTheFullPathOfItsFile)
{
    const QString path = definition(QStringLiteral("my.lang.qel2"), QStringLiteral("Mine"), QStringLiteral("m"));
    frmLang manager(state, this);
    ASSERT_EQ(manager.lstMain->count(), 1);
    EXPECT_EQ(manager.lstMain->item(0)->text(), QStringLiteral("my.lang"));
    // The entry shows the base name, while kKeyRole holds the full path that definition()
    // returned.
    EXPECT_EQ(manager.lstMain->item(0)->data(frmLang::kKeyRole).toString(), path);
}

TEST_F(LanguageManager, ButtonCaptionsAndKeys)
{
    frmLang manager(state, this);
    EXPECT_EQ(manager.windowTitle(), QStringLiteral("Language Manager"));
    // The New and Edit captions end in a blank. Edit is the default button, so Enter in the list
    // triggers it.
    EXPECT_EQ(manager.cmdNew->text(), QStringLiteral("&New "));
    EXPECT_EQ(manager.cmdEdit->text(), QStringLiteral("&Edit "));
    EXPECT_EQ(manager.cmdDel->text(), QStringLiteral("&Delete"));
    EXPECT_EQ(manager.cmdClose->text(), QStringLiteral("&Close"));
    EXPECT_TRUE(manager.cmdEdit->isDefault());
}

TEST_F(LanguageManager, EnterEditsTheSelectedEntryAndEscCloses)
{
    const QString path = definition(QStringLiteral("CPP.qel2"), QStringLiteral("CPP"), QStringLiteral("cpp"));
    QObject scope;
    QString opened;
    // This callback runs once the manager is shown modally. It selects CPP and arms a second
    // callback for the definition dialog that Enter should open; that callback records the
    // dialog's file and cancels. Esc then closes the manager.
    const auto managerSeen = onModal<frmLang>(scope, [&](frmLang &manager) {
        select(manager, QStringLiteral("CPP"));
        onModal<frmLangDef>(manager, [&](frmLangDef &d) {
            opened = d.definitionFile();
            d.cmdCancel_Click();
        });
        manager.lstMain->setFocus();
        QTest::keyClick(manager.lstMain, Qt::Key_Return);
        QTest::keyClick(&manager, Qt::Key_Escape);
    });
    frmLang::ShowManager(state, this);
    EXPECT_TRUE(*managerSeen);
    EXPECT_EQ(opened, path);
    // The test waits until frmLang::loaded() becomes null instead of checking right after
    // ShowManager returns.
    EXPECT_TRUE(TestSupport::waitUntil([] { return !frmLang::loaded(); }));
}

TEST_F(LanguageManager, EditDeleteAndDoubleClickWithNothingSelectedDoNothing)
{
    definition(QStringLiteral("CPP.qel2"), QStringLiteral("CPP"), QStringLiteral("cpp"));
    frmLang manager(state, this);
    // With nothing selected, Edit, Delete and a double-click must all return without opening or
    // asking anything.
    manager.cmdEdit_Click();
    manager.cmdDel_Click();
    manager.lstMain_DblClick();
    // Nothing was opened or asked, and the file is still there.
    EXPECT_EQ(frmLangDef::loaded(), nullptr);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("CPP.qel2")});
}

TEST_F(LanguageManager, ACancelledEditKeepsTheEntrySelectedAndASavedOneRefillsTheList)
{
    definition(QStringLiteral("CPP.qel2"), QStringLiteral("CPP"), QStringLiteral("cpp"));
    frmLang manager(state, this);
    select(manager, QStringLiteral("CPP"));
    // A cancelled edit leaves the CPP entry selected.
    onModal<frmLangDef>(manager, [](frmLangDef &d) { d.cmdCancel_Click(); });
    manager.cmdEdit_Click();
    ASSERT_NE(selectedEntry(manager), nullptr);
    EXPECT_EQ(selectedEntry(manager)->text(), QStringLiteral("CPP"));

    // A saved edit refills the list. The selection is cleared while the single entry stays.
    onModal<frmLangDef>(manager, [](frmLangDef &d) { d.cmdOK_Click(); });
    manager.cmdEdit_Click();
    EXPECT_EQ(selectedEntry(manager), nullptr);
    EXPECT_EQ(manager.lstMain->count(), 1);
}

TEST_F(LanguageManager, DeleteRemovesTheSelectedDefinitionFromTheList)
{
    definition(QStringLiteral("CPP.qel2"), QStringLiteral("CPP"), QStringLiteral("cpp"));
    definition(QStringLiteral("Java.qel2"), QStringLiteral("Java"), QStringLiteral("java"));
    frmLang manager(state, this);
    select(manager, QStringLiteral("CPP"));
    // Arms the answer "Yes" for the box whose text contains this question. Without it, the delete
    // would not be confirmed.
    expectBox(QStringLiteral("delete the language CPP?"), QStringLiteral("Yes"));
    manager.cmdDel_Click();
    EXPECT_EQ(entries(manager), QStringList{QStringLiteral("Java")});
    EXPECT_EQ(manager.fr->title(), QStringLiteral("Language Definitions - [1 Total]"));
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("Java.qel2")});
}

// Loading first shows that Lua is absent until the manager closes.
TEST_F(LanguageManager, EveryCloseReloadsTheLanguages)
{
    LoadLanguages(state, this);
    ASSERT_FALSE(menuCaptions().contains(QStringLiteral("Lua")));
    QObject scope;
    onModal<frmLang>(scope, [](frmLang &manager) {
        // A definition added behind the manager's back.
        definition(QStringLiteral("Lua.qel2"), QStringLiteral("Lua"), QStringLiteral("lua"));
        // Closing reloads the languages, so both the menu and the extension lookup see Lua.
        manager.cmdClose_Click();
    });
    frmLang::ShowManager(state, this);
    EXPECT_TRUE(menuCaptions().contains(QStringLiteral("Lua")));
    EXPECT_EQ(GetLangForExt(QStringLiteral("lua")), QStringLiteral("Lua"));
}

// The exact "No Commands" text, including its CR LF pairs, with the language name 'cpp' quoted.
const QString kNoCommands = QStringLiteral("You do not have any commands associated with the language 'cpp'.\r\n\r\n"
                                           "- Goto the 'File And Execution' section of 'Edit Language' Dialog Box\r\n"
                                           "- Add few commands to make them available in the Run menu.");

// The exact "Unknown Language Association" text for the given extension.
QString unknownAssociation(const QString &extension)
{
    return QStringLiteral("You should associate files with extension '") + extension
           + QStringLiteral("' to a programming language definition, to perform Compile/Run operations\r\n\r\n"
                            "- Use 'Language Manager' to edit a language definition\r\n"
                            "- Goto the 'Files And Execution' section of 'Edit Language' Dialog Box\r\n"
                            "- Add the file extension to the 'File Extensions' text box \r\n"
                            "- Add few commands to make them available in the Run menu");
}

// The logged line of an information box with OK.
QString infoBox(const QString &title, const QString &text)
{
    // CR and LF become the literal "\r" and "\n", matching the single-line form in which shown()
    // logs boxes.
    QString flat = text;
    flat.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QStringLiteral("msgbox | title=") + title + QStringLiteral(" | icon=64 | buttons=0 | text=") + flat
           + QStringLiteral(" | answer=OK");
}

// No definition claims "xyz". The guidance box comes first, then the manager opens modally with no
// definition dialog open.
TEST_F(LanguageManager, GuidanceForAnUnclaimedExtensionShowsTheManagerModalWithNothingOpened)
{
    LoadLanguages(state, this);
    expectBox(QStringLiteral("You should associate files with extension 'xyz'"));
    QObject scope;
    bool modal = false;
    bool entryOpened = true;
    onModal<frmLang>(scope, [&](frmLang &manager) {
        modal = manager.isModal();
        entryOpened = frmLangDef::loaded() != nullptr;
        manager.cmdClose_Click();
    });
    frmLang::ShowGuidance(state, this, QStringLiteral("xyz"));
    EXPECT_TRUE(modal);
    EXPECT_FALSE(entryOpened);
    EXPECT_EQ(shown(), QStringList{infoBox(QStringLiteral("Unknown Language Association"),
                                           unknownAssociation(QStringLiteral("xyz")))});
}

// Extension "cc" maps to the language "cpp", whose file is "CPP.qel2". Guidance shows the No
// Commands box and opens that definition while the manager stays visible and modeless.
TEST_F(LanguageManager, GuidanceForALanguageWithoutCommandsOpensItsDefinition)
{
    // A definition without commands, named otherwise than its language in letter case.
    const QString path = definition(QStringLiteral("CPP.qel2"), QStringLiteral("cpp"), QStringLiteral("cpp cc"));
    LoadLanguages(state, this);
    QWidget mainWindow;
    Dialogs::setParentWindow(&mainWindow);
    expectBox(QStringLiteral("You do not have any commands"));
    QString opened;
    bool managerModeless = false;
    onModal<frmLangDef>(mainWindow, [&](frmLangDef &d) {
        opened = d.definitionFile();
        frmLang *manager = frmLang::loaded();
        managerModeless = manager && manager->isVisible() && !manager->isModal();
        d.cmdCancel_Click();
    });
    frmLang::ShowGuidance(state, this, QStringLiteral("cc"));
    // Reset so that later tests do not parent their dialogs to this window, which goes away at the
    // end of the test.
    Dialogs::setParentWindow(nullptr);
    EXPECT_EQ(opened, path);
    EXPECT_TRUE(managerModeless);
    EXPECT_EQ(shown(), QStringList{infoBox(QStringLiteral("No Commands"), kNoCommands)});
    frmLang *manager = frmLang::loaded();
    ASSERT_NE(manager, nullptr);
    // The manager takes its parent from Dialogs::setParentWindow.
    EXPECT_EQ(manager->parentWidget(), &mainWindow);
    EXPECT_TRUE(manager->isVisible());
    manager->cmdClose_Click();
    EXPECT_TRUE(TestSupport::waitUntil([] { return !frmLang::loaded(); }));
}

// The language "cpp" lives in "Other.qel2". Guidance shows the No Commands box and then the
// association box, and the manager opens modeless with no definition dialog.
TEST_F(LanguageManager, GuidanceForALanguageWhoseFileIsNamedOtherwiseShowsBothBoxes)
{
    definition(QStringLiteral("Other.qel2"), QStringLiteral("cpp"), QStringLiteral("cpp"));
    LoadLanguages(state, this);
    expectBox(QStringLiteral("You do not have any commands"));
    expectBox(QStringLiteral("You should associate files with extension 'cpp'"));
    frmLang::ShowGuidance(state, this, QStringLiteral("cpp"));
    EXPECT_EQ(shown(), (QStringList{infoBox(QStringLiteral("No Commands"), kNoCommands),
                                    infoBox(QStringLiteral("Unknown Language Association"),
                                            unknownAssociation(QStringLiteral("cpp")))}));
    frmLang *manager = frmLang::loaded();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->isVisible());
    EXPECT_FALSE(manager->isModal());
    EXPECT_EQ(frmLangDef::loaded(), nullptr);
    manager->cmdClose_Click();
    EXPECT_TRUE(TestSupport::waitUntil([] { return !frmLang::loaded(); }));
}

// Scripts reach the language dialogs' public members by name, and nothing
// else: their buttons' and lists' handlers stay their own.
TEST(LanguageDialogNames, ScriptsReachThePublicMembersOnly)
{
    // For each dialog, the exact list of names that namesScriptsReach reports. Click and list
    // handlers such as cmdClose_Click must not appear.
    const struct {
        const QMetaObject *dialog;
        QStringList members;
    } cases[] = {
        {&frmLang::staticMetaObject, {QStringLiteral("SetLanguage(QString)"), QStringLiteral("ShowLangs()")}},
        {&frmLangDef::staticMetaObject,
         {QStringLiteral("DoAction(QString)"), QStringLiteral("DoAction(QString,QString)"), QStringLiteral("DoInit()"),
          QStringLiteral("LoadFromFile(QString)"), QStringLiteral("SaveToFile(QString)")}},
        {&frmLangOptions::staticMetaObject,
         {QStringLiteral("DoAction(QString)"), QStringLiteral("DoAction(QString,QTreeWidgetItem*)")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(namesScriptsReach(*c.dialog), c.members) << c.dialog->className();
}

} // namespace
