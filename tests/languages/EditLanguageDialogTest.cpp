// The Edit Language dialog: new, edit and delete of definition files, the
// values box, the tabs, Clear, Cancel and a full round trip.
#include "LanguageDialogFixtures.h"

#include "languages/DocumentTypes.h"
#include "platform/DialogSeam.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QFrame>
#include <QStatusBar>
#include <QTabBar>

using namespace Dalvex;

namespace {

// The tests match message boxes by a fragment of their text. This one is expected in two cases: a
// new name that is already taken, and a rename onto another definition.
const QString kAlreadyExists = QStringLiteral(
    "Language already exists. Kindly specify a different name for your language.");
// A refused new name and a refused edited name get different wording. Tests for the new action
// expect kInvalidNew, and tests for the edit action expect the shorter kInvalidEdit.
const QString kInvalidNew = QStringLiteral("Unable to write the definition. The name of the language contains invalid "
                                           "characters. Try changing the name of the language");
const QString kInvalidEdit = QStringLiteral("Unable to write the definition. Try changing the name");

// Adds a ready-made C++ definition and a rename driver to LanguageDialogTest. Every test in this
// file runs the real frmLangDef through runDefinition.
class EditLanguage : public LanguageDialogTest
{
protected:
    // Writes CPP.qel2 with the lines Name=CPP and File Extensions=cpp, and returns its full path.
    // Tests pass that path to the edit and delete actions.
    QString cpp() { return definition(QStringLiteral("CPP.qel2"), QStringLiteral("CPP"), QStringLiteral("cpp")); }

    // Edits the definition, types the name and presses OK.
    void rename(const QString &file, const QString &name, std::function<void(frmLangDef &)> after = {})
    {
        // `after` runs only once OK has been handled, so it sees whether the dialog stayed open
        // after a refusal. If the dialog is still visible when the lambda ends, runDefinition
        // cancels it.
        runDefinition(QStringLiteral("edit"), file, [&](frmLangDef &d) {
            d.txtName->setText(name);
            d.cmdOK_Click();
            if (after)
                after(d);
        });
    }
};

// Blanks are removed from a new name both in the file name and in the Name= line. Matching on the
// CR LF on each side proves the whole line reads Name=MyLang. One ListChanged emission means the
// list was refreshed exactly once.
TEST_F(EditLanguage, ANewNameLosesItsBlanks)
{
    saveNew(QStringLiteral("My Lang"));
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("MyLang.qel2")});
    EXPECT_TRUE(
        TestSupport::readFile(state.Folders.Language + QStringLiteral("MyLang.qel2")).contains("\r\nName=MyLang\r\n"));
    EXPECT_EQ(refreshed->count(), 1);
}

// A name of only blanks is refused the same way for both actions. A box is shown, the dialog stays
// open with focus on the name, nothing refreshes, and the folder still holds just CPP.qel2.
TEST_F(EditLanguage, ANameOfBlanksIsRefusedForNewAndEdit)
{
    const QString file = cpp();
    for (const QString &action : {QStringLiteral("new"), QStringLiteral("edit")}) {
        expectBox(QStringLiteral("Kindly specify a valid name for the language"));
        bool stayed = false;
        bool focused = false;
        // Edit needs an existing definition to load, while new is given an empty path.
        runDefinition(action, action == QLatin1String("edit") ? file : QString(), [&](frmLangDef &d) {
            d.txtName->setText(QStringLiteral("   "));
            d.cmdOK_Click();
            stayed = d.isVisible();
            focused = d.focusWidget() == d.txtName;
        });
        EXPECT_TRUE(stayed) << action.toStdString();
        EXPECT_TRUE(focused) << action.toStdString();
        // runDefinition makes a new spy on every call, so this count covers only the current pass.
        EXPECT_EQ(refreshed->count(), 0);
    }
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("CPP.qel2")});
}

// Taken names are compared without regard to letter case. "cpp" collides with CPP and "Lua" with
// the file just saved. "ghost" collides with Ghost.qel2 even though that file has no Name= line
// and does not load, so the check also covers files on disk.
TEST_F(EditLanguage, ANewNameThatIsTakenIsRefused)
{
    cpp();
    // A file whose language did not load (it has no name).
    writeDefinition(QStringLiteral("Ghost.qel2"), {QStringLiteral("Keywords=boo")});
    LoadLanguages(state, this);
    saveNew(QStringLiteral("Lua"));
    const QByteArray lua = TestSupport::readFile(state.Folders.Language + QStringLiteral("Lua.qel2"));
    for (const QString &name : {QStringLiteral("cpp"), QStringLiteral("Lua"), QStringLiteral("ghost")}) {
        expectBox(kAlreadyExists);
        bool stayed = false;
        runDefinition(QStringLiteral("new"), QString(), [&](frmLangDef &d) {
            d.txtName->setText(name);
            // The author text is typed so the test can show that a refusal keeps every field the
            // user filled in, not just the name.
            d.txtCreated->setText(QStringLiteral("me"));
            d.cmdOK_Click();
            stayed = d.isVisible() && d.txtName->text() == name && d.txtCreated->text() == QLatin1String("me");
        });
        EXPECT_TRUE(stayed) << name.toStdString();
        EXPECT_EQ(refreshed->count(), 0);
    }
    EXPECT_EQ(folderFiles(),
              (QStringList{QStringLiteral("CPP.qel2"), QStringLiteral("Ghost.qel2"), QStringLiteral("Lua.qel2")}));
    // A refused save must not touch an existing file, so Lua.qel2 has to stay byte-for-byte the
    // same.
    EXPECT_EQ(TestSupport::readFile(state.Folders.Language + QStringLiteral("Lua.qel2")), lua);
    // Every box logged in this test must carry the same icon value: the three refusals, plus any
    // box from the load and the save.
    for (const QString &line : shown())
        EXPECT_TRUE(line.contains(QStringLiteral("icon=64"))) << line.toStdString();
}

TEST_F(EditLanguage, ANameThatCannotBeAFileNameIsRefused)
{
    // Snapshots the home folder before the attempts. Names such as "../x" must not create anything
    // outside the language folder.
    const QStringList outside = QDir(TestSupport::home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString &name : {QStringLiteral("a/b"), QStringLiteral("../x"), QStringLiteral(".hidden"),
                                QStringLiteral("C|C++"), QStringLiteral("x:y"), QStringLiteral("tab\tname")}) {
        expectBox(kInvalidNew);
        bool focused = false;
        runDefinition(QStringLiteral("new"), QString(), [&](frmLangDef &d) {
            d.txtName->setText(name);
            d.cmdOK_Click();
            focused = d.isVisible() && d.focusWidget() == d.txtName;
        });
        EXPECT_TRUE(focused) << name.toStdString();
    }
    // Six names produce six refusal boxes, one each. No name may get through without a message.
    EXPECT_EQ(shown().size(), 6);
    // folderFiles lists hidden entries too, so a stray ".hidden.qel2" would make this check fail.
    EXPECT_TRUE(folderFiles().isEmpty()) << folderFiles().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(QDir(TestSupport::home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), outside);
}

// An edited name with a path part is refused, and the original file stays where it was.
TEST_F(EditLanguage, AnEditedNameThatCannotBeAFileNameIsRefused)
{
    const QString file = cpp();
    expectBox(kInvalidEdit);
    rename(file, QStringLiteral("../CPP"));
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("CPP.qel2")});
    EXPECT_TRUE(QFileInfo::exists(file));
}

// Two files cannot be read: Missing.qel2 does not exist, and Bad.qel2 is a directory. For both,
// the box appears and runDefinition returns false because the dialog is never shown. The test
// still expects one ListChanged emission for each attempt.
TEST_F(EditLanguage, ADefinitionThatCannotBeReadIsNotShown)
{
    QDir().mkpath(state.Folders.Language + QStringLiteral("Bad.qel2"));
    for (const QString &file : {state.Folders.Language + QStringLiteral("Missing.qel2"),
                                state.Folders.Language + QStringLiteral("Bad.qel2")}) {
        expectBox(QStringLiteral("Unable to load the definition file. Make sure that you selected a valid definition"));
        EXPECT_FALSE(runDefinition(QStringLiteral("edit"), file, [](frmLangDef &) {})) << file.toStdString();
        EXPECT_EQ(refreshed->count(), 1);
    }
}

// A rename writes the new file first and then removes the old one. Only CPP2.qel2 remains, and its
// Name= line carries the new name.
TEST_F(EditLanguage, ARenameWritesTheNewFileAndDeletesTheOld)
{
    rename(cpp(), QStringLiteral("CPP2"));
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("CPP2.qel2")});
    EXPECT_TRUE(
        TestSupport::readFile(state.Folders.Language + QStringLiteral("CPP2.qel2")).contains("\r\nName=CPP2\r\n"));
    EXPECT_EQ(refreshed->count(), 1);
}

// Changing only the letter case must leave one file, named with the new case. The old and new
// paths compare equal apart from case.
TEST_F(EditLanguage, ARenameToOtherLetterCaseLeavesOneFile)
{
    rename(cpp(), QStringLiteral("cpp"));
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("cpp.qel2")});
}

// Renaming to "java" hits Java.qel2 despite the different case. The dialog stays open, both files
// keep their bytes, and no refresh is signalled.
TEST_F(EditLanguage, ARenameOntoAnotherDefinitionIsRefused)
{
    const QString file = cpp();
    definition(QStringLiteral("Java.qel2"), QStringLiteral("Java"), QStringLiteral("java"));
    const QByteArray before = TestSupport::readFile(file);
    const QByteArray java = TestSupport::readFile(state.Folders.Language + QStringLiteral("Java.qel2"));
    expectBox(kAlreadyExists);
    bool stayed = false;
    rename(file, QStringLiteral("java"), [&](frmLangDef &d) { stayed = d.isVisible(); });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(TestSupport::readFile(file), before);
    EXPECT_EQ(TestSupport::readFile(state.Folders.Language + QStringLiteral("Java.qel2")), java);
    EXPECT_EQ(refreshed->count(), 0);
}

// Making CPP2.qel2 a directory forces the write to fail. The typed "CPP 2" reads back as "CPP2",
// so blanks are removed from the name box before the write is tried. The dialog, its focus and the
// old file all survive.
TEST_F(EditLanguage, AFailedWriteKeepsTheOldFileAndTheDialog)
{
    const QString file = cpp();
    const QByteArray before = TestSupport::readFile(file);
    QDir().mkpath(state.Folders.Language + QStringLiteral("CPP2.qel2"));
    expectBox(kInvalidEdit);
    bool kept = false;
    rename(file, QStringLiteral("CPP 2"), [&](frmLangDef &d) {
        kept = d.isVisible() && d.txtName->text() == QLatin1String("CPP2") && d.focusWidget() == d.txtName;
    });
    EXPECT_TRUE(kept);
    EXPECT_EQ(TestSupport::readFile(file), before);
    EXPECT_EQ(refreshed->count(), 0);
}

// Only the last extension is removed for the question: "my.lang.qel2" is asked about as "my.lang".
// Answering No keeps the file, and runDefinition returns false because delete shows no dialog.
TEST_F(EditLanguage, DeleteAsksThenDeletesAndRefreshes)
{
    const QString file = definition(QStringLiteral("my.lang.qel2"), QStringLiteral("Mine"), QStringLiteral("m"));
    expectBox(QStringLiteral("delete the language my.lang?"), QStringLiteral("No"));
    EXPECT_FALSE(runDefinition(QStringLiteral("delete"), file, [](frmLangDef &) {}));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_GE(refreshed->count(), 1);
    // The whole logged line is checked: title, icon, buttons, the full question and the answer
    // given.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("msgbox | title=") + Dialogs::applicationTitle()
                                   + QStringLiteral(
                                       " | icon=32 | buttons=4 | text=Are you sure that you want to delete the language"
                                       " my.lang? Click No if you are not sure what to do. | answer=No")});

    // The same question answered Yes removes the file, and the log grows to two entries.
    expectBox(QStringLiteral("delete the language my.lang?"), QStringLiteral("Yes"));
    runDefinition(QStringLiteral("delete"), file, [](frmLangDef &) {});
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_GE(refreshed->count(), 1);
    EXPECT_EQ(shown().size(), 2);
}

// The file is removed beforehand so that deleting it fails. After the Yes, a second box with a
// different icon value reports the failure.
TEST_F(EditLanguage, ADeleteThatFailsSaysSo)
{
    const QString file = cpp();
    QFile::remove(file);
    expectBox(QStringLiteral("delete the language CPP?"), QStringLiteral("Yes"));
    expectBox(QStringLiteral("Unable to delete the file at this time. Kindly try again"));
    runDefinition(QStringLiteral("delete"), file, [](frmLangDef &) {});
    ASSERT_EQ(shown().size(), 2);
    EXPECT_TRUE(shown().at(1).contains(QStringLiteral("icon=16"))) << shown().at(1).toStdString();
    EXPECT_GE(refreshed->count(), 1);
}

// Text in the values box belongs to the property selected in cmbProp. Switching to row 1 stores
// row 0's text and shows row 1's empty value, and switching back brings "if else" back.
TEST_F(EditLanguage, TypedValuesStayWithTheirProperty)
{
    QString back;
    runDefinition(QStringLiteral("new"), QString(), [&](frmLangDef &d) {
        typeValues(d, 0, QStringLiteral("if else"));
        d.cmbProp->setCurrentIndex(1);
        EXPECT_EQ(d.txtValues->toPlainText(), QString());
        d.cmbProp->setCurrentIndex(0);
        back = d.txtValues->toPlainText();
    });
    EXPECT_EQ(back, QStringLiteral("if else"));
}

// For every row of LangProps, the combo caption, the values box tooltip (description plus a fixed
// hint) and the status bar message all come from that row.
TEST_F(EditLanguage, EachPropertyShowsItsDescription)
{
    runDefinition(QStringLiteral("new"), QString(), [&](frmLangDef &d) {
        ASSERT_EQ(d.cmbProp->count(), kLangPropCount);
        for (int row = 0; row < kLangPropCount; ++row) {
            d.tbMain->setCurrentIndex(1);
            d.cmbProp->setCurrentIndex(row);
            const QString description = LangProps()[size_t(row)].Description;
            EXPECT_EQ(d.cmbProp->currentText(), LangProps()[size_t(row)].Caption);
            EXPECT_EQ(d.txtValues->toolTip(),
                      description + QStringLiteral(". Separate Values With Space. (Eg: If Else End If)"));
            EXPECT_EQ(d.sB->currentMessage(), description);
        }
    });
}

// "&&" is how Qt shows a literal ampersand in a tab label. Each tab shows only the frame with its
// own index. Tabs 1 and 2 share one status hint, and tab 0 has its own.
TEST_F(EditLanguage, TabsShowTheirFramesAndHints)
{
    runDefinition(QStringLiteral("new"), QString(), [&](frmLangDef &d) {
        EXPECT_EQ(d.tbMain->tabText(0), QStringLiteral("Attributes"));
        EXPECT_EQ(d.tbMain->tabText(1), QStringLiteral("Definition"));
        EXPECT_EQ(d.tbMain->tabText(2), QStringLiteral("Files && Execution"));
        const auto visibleFrames = [&d] {
            QList<int> frames;
            for (int i = 0; i < 3; ++i) {
                if (d.fr[size_t(i)]->isVisible())
                    frames << i;
            }
            return frames;
        };
        EXPECT_EQ(visibleFrames(), QList<int>{0});
        d.tbMain->setCurrentIndex(2);
        EXPECT_EQ(visibleFrames(), QList<int>{2});
        EXPECT_EQ(d.sB->currentMessage(), QStringLiteral("Enter file types and related commands"));
        d.tbMain->setCurrentIndex(1);
        EXPECT_EQ(visibleFrames(), QList<int>{1});
        EXPECT_EQ(d.sB->currentMessage(), QStringLiteral("Enter file types and related commands"));
        d.tbMain->setCurrentIndex(0);
        EXPECT_EQ(visibleFrames(), QList<int>{0});
        EXPECT_EQ(d.sB->currentMessage(), QStringLiteral("Enter the properties of langauge here"));
    });
}

// With No, Clear changes nothing. With Yes, it empties only the per-property lists (rows 0 and 1
// hold the Keywords and Operators lines) and the values box. Name, author, case, extensions and
// the one command are left as they were.
TEST_F(EditLanguage, ClearEmptiesOnlyThePropertyValues)
{
    const QString file = writeDefinition(
        QStringLiteral("CPP.qel2"), {QStringLiteral("Name=CPP"), QStringLiteral("Author=me"), QStringLiteral("Case=1"),
                                     QStringLiteral("File Extensions=cpp"), QStringLiteral("Keywords=int"),
                                     QStringLiteral("Operators=+"), QStringLiteral("Command=Run\nrun")});
    QStringList noKept, yesKept;
    runDefinition(QStringLiteral("edit"), file, [&](frmLangDef &d) {
        const QString question = QStringLiteral("Are you sure that you want to clear all the definition fields?");
        expectBox(question, QStringLiteral("No"));
        d.cmdClear_Click();
        noKept << d.PropertyValues(0) << d.PropertyValues(1) << d.txtValues->toPlainText();
        expectBox(question, QStringLiteral("Yes"));
        d.cmdClear_Click();
        yesKept << d.PropertyValues(0) << d.PropertyValues(1) << d.txtValues->toPlainText() << d.txtName->text()
                << d.txtCreated->text() << QString::number(d.chkLang->isChecked()) << d.txtExt->toPlainText()
                << QString::number(d.lstCom->topLevelItemCount());
    });
    EXPECT_EQ(noKept, (QStringList{QStringLiteral("int"), QStringLiteral("+"), QStringLiteral("int")}));
    EXPECT_EQ(yesKept,
              (QStringList{QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("CPP"),
                           QStringLiteral("me"), QStringLiteral("1"), QStringLiteral("cpp"), QStringLiteral("1")}));
    // Both boxes are the Clear question, and the first is checked for its icon and button values.
    ASSERT_EQ(shown().size(), 2);
    EXPECT_TRUE(shown().at(0).contains(QStringLiteral("icon=64 | buttons=4"))) << shown().at(0).toStdString();
}

// Changes made before Cancel must not reach the disk: a renamed language and a deleted command.
// The file keeps its bytes, no new file appears, no refresh is signalled, and reopening shows both
// commands again.
TEST_F(EditLanguage, CancelWritesAndRefreshesNothing)
{
    const QString file = writeDefinition(
        QStringLiteral("CPP.qel2"),
        {QStringLiteral("Name=CPP"), QStringLiteral("Command=Run\nrun"), QStringLiteral("Command=Two\ntwo")});
    const QByteArray before = TestSupport::readFile(file);
    runDefinition(QStringLiteral("edit"), file, [&](frmLangDef &d) {
        d.txtName->setText(QStringLiteral("Other"));
        // cmdDelete_Click removes the selected command row, so one of the two remains.
        d.lstCom->setCurrentItem(d.lstCom->topLevelItem(0));
        d.cmdDelete_Click();
        EXPECT_EQ(d.lstCom->topLevelItemCount(), 1);
        d.cmdCancel_Click();
    });
    EXPECT_EQ(TestSupport::readFile(file), before);
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("CPP.qel2")});
    EXPECT_EQ(refreshed->count(), 0);
    int rows = 0;
    runDefinition(QStringLiteral("edit"), file, [&](frmLangDef &d) { rows = d.lstCom->topLevelItemCount(); });
    EXPECT_EQ(rows, 2);
}

// Line breaks typed into values and extensions are saved as single spaces. A command is saved as
// its name, a newline, then its text, with CR LF stored as "&newl;". Row 12 is saved as
// Termination Character, and the checked boxes and style index are saved as 1. The checks use
// contains, so line order is not tested.
TEST_F(EditLanguage, EveryFieldMakesTheRoundTrip)
{
    runDefinition(QStringLiteral("new"), QString(), [](frmLangDef &d) {
        d.txtName->setText(QStringLiteral("Full"));
        d.txtCreated->setText(QStringLiteral("An Author"));
        d.txtDes->setPlainText(QStringLiteral("first line\nsecond line"));
        d.chkLang->setChecked(true);
        d.chkBreak->setChecked(true);
        d.cmbStyle->setCurrentIndex(1);
        d.txtExt->setPlainText(QStringLiteral("fa fb\nfc"));
        typeValues(d, 0, QStringLiteral("alpha beta\ngamma"));
        typeValues(d, 12, QStringLiteral(";"));
        d.lstCom->addItem(QStringLiteral("One"))->setText(1, QStringLiteral("echo one"));
        d.lstCom->addItem(QStringLiteral("Two"))->setText(1, QStringLiteral("echo a\r\necho b"));
        d.cmdOK_Click();
    });
    const QString file = state.Folders.Language + QStringLiteral("Full.qel2");
    const QString text = QString::fromUtf8(TestSupport::readFile(file));
    for (const char *line : {"\r\nKeywords=alpha beta gamma\r\n", "\r\nFile Extensions=fa fb fc\r\n",
                             "\r\nTermination Character=;\r\n", "\r\nCommand=Two\necho a&newl;echo b\r\n",
                             "\r\nCommand=One\necho one\r\n", "\r\nStyle=1\r\n", "\r\nCase=1\r\n", "\r\nBreak=1\r\n"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line;

    QStringList fields;
    runDefinition(QStringLiteral("edit"), file, [&](frmLangDef &d) {
        // On reopen, cmbProp is on Keywords (row 0), so txtValues shows the keyword list. "&newl;"
        // turns back into CR LF in the command text.
        fields << d.txtName->text() << d.txtCreated->text() << d.txtDes->toPlainText()
               << QString::number(d.chkLang->isChecked()) << QString::number(d.chkBreak->isChecked())
               << d.cmbStyle->currentText() << d.txtExt->toPlainText() << d.cmbProp->currentText()
               << d.txtValues->toPlainText() << d.PropertyValues(12);
        for (int i = 0; i < d.lstCom->topLevelItemCount(); ++i)
            fields << d.lstCom->topLevelItem(i)->text(0) + QStringLiteral("=") + d.lstCom->topLevelItem(i)->text(1);
    });
    EXPECT_EQ(fields, (QStringList{QStringLiteral("Full"), QStringLiteral("An Author"),
                                   QStringLiteral("first line\nsecond line"), QStringLiteral("1"), QStringLiteral("1"),
                                   QStringLiteral("SGML Style"), QStringLiteral("fa fb fc"), QStringLiteral("Keywords"),
                                   QStringLiteral("alpha beta gamma"), QStringLiteral(";"),
                                   QStringLiteral("One=echo one"), QStringLiteral("Two=echo a\r\necho b")}));
    // Once the languages are reloaded, each saved extension maps to the language "Full".
    LoadLanguages(state, this);
    for (const char *extension : {"fa", "fb", "fc"})
        EXPECT_EQ(GetLangForExt(QLatin1String(extension)), QStringLiteral("Full")) << extension;
}

// The height is set in twips and converted at the dialog's own logical DPI: 4665 normally and 5380
// while the import strip is open. Importing "(None)" fails with a box, closes the strip and
// restores the normal height.
TEST_F(EditLanguage, TheDialogIsAsHighAsItsImportStripAsks)
{
    int normal = 0, importing = 0, back = 0, dpi = 0;
    // "(None)" names no language: the import says so.
    expectBox(QStringLiteral("Unable to import the definitions"));
    runDefinition(QStringLiteral("new"), QString(), [&](frmLangDef &d) {
        dpi = d.logicalDpiY();
        normal = d.height();
        d.cmdImp_Click();
        importing = d.height();
        d.cmdDoImp_Click();
        back = d.height();
    });
    EXPECT_EQ(normal, Twips::toPixels(4665, dpi));
    EXPECT_EQ(importing, Twips::toPixels(5380, dpi));
    EXPECT_EQ(back, normal);
    EXPECT_EQ(shown().size(), 1);
}

} // namespace
