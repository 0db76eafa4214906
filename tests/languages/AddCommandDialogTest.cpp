// The Add Command dialog on the Edit Language dialog's command rows.
#include "LanguageDialogFixtures.h"

#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "languages/LanguageFile.h"
#include "languages/RunCommands.h"
#include "platform/sourceview/SourceView.h"

using namespace Dalvex;

namespace {

// The exact text the refusal box must carry; ABlankNameOrNoLinesIsRefused passes it to expectBox
// before each of its three attempts.
const QString kInvalid = QStringLiteral("Invalid Command Name or Command. Kindly provide a valid name and command");

// Each test gets a fresh frmLangDef. It drives frmLangOptions through onModal callbacks, so the
// test code runs while the dialog is up and the dialog is closed before control comes back.
class AddCommand : public LanguageDialogTest
{
protected:
    // Runs the Add Command dialog over the (unshown) Edit Language dialog.
    bool runCommand(const QString &action, QTreeWidgetItem *row, std::function<void(frmLangOptions &)> act)
    {
        // The options dialog is built on the language dialog's command list, so its OK writes
        // straight into language.lstCom, which rows() reads back.
        frmLangOptions dialog(this, language.lstCom, &language);
        // The callback is registered before DoAction opens the dialog. The returned handle is read
        // only after DoAction, so it tells whether the dialog was shown at all.
        const auto seen = onModal<frmLangOptions>(dialog, [act](frmLangOptions &shown) {
            act(shown);
            // A refused OK leaves the dialog open. Cancel then closes it so DoAction can return
            // and the next call starts with no dialog up.
            if (shown.isVisible())
                shown.cmdCancel_Click();
        });
        // In these tests "new" with no row adds a command, and "EDIT" with a row opens that row's
        // values.
        dialog.DoAction(action, row);
        return *seen;
    }

    // Fills both boxes and presses OK but checks nothing, so a refused entry leaves the rows as
    // they were.
    void add(const QString &name, const QString &lines)
    {
        runCommand(QStringLiteral("new"), nullptr, [&](frmLangOptions &d) {
            d.txtCommand->setText(name);
            d.txtCom->SetText(lines);
            d.cmdOK_Click();
        });
    }

    // Flattens each top-level row to "name|lines" from columns 0 and 1; for example, a command Run
    // with lines one gives "Run|one", and stored line breaks show as "\r\n".
    QStringList rows() const
    {
        QStringList all;
        for (int i = 0; i < language.lstCom->topLevelItemCount(); ++i)
            all << language.lstCom->topLevelItem(i)->text(0) + QStringLiteral("|")
                       + language.lstCom->topLevelItem(i)->text(1);
        return all;
    }

    // Built over the fixture's language folder with the test as parent; every runCommand binds its
    // options dialog to this instance's lstCom.
    frmLangDef language{state.Folders.Language, this};
};

TEST_F(AddCommand, ABlankNameOrNoLinesIsRefused)
{
    // Three refused inputs: a name of blanks only, empty lines, and lines of blanks only.
    struct Case {
        QString name;
        QString lines;
    };
    for (const Case &c :
         {Case{QStringLiteral("   "), QStringLiteral("make")}, Case{QStringLiteral("Build"), QStringLiteral("")},
          Case{QStringLiteral("Build"), QStringLiteral("   ")}}) {
        // expectBox is set up once per case, so three boxes are expected in all, matching the size
        // check after the loop.
        expectBox(kInvalid);
        bool stayed = false;
        runCommand(QStringLiteral("new"), nullptr, [&](frmLangOptions &d) {
            // The "new" action must title the dialog "Add Command".
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Add Command"));
            d.txtCommand->setText(c.name);
            d.txtCom->SetText(c.lines);
            d.cmdOK_Click();
            // Visibility is read right after OK and before runCommand's cleanup cancels the
            // dialog, so true means the refusal kept it open.
            stayed = d.isVisible();
        });
        EXPECT_TRUE(stayed) << c.name.toStdString() << "/" << c.lines.toStdString();
    }
    // None of the three attempts may have added a row.
    EXPECT_TRUE(rows().isEmpty());
    ASSERT_EQ(shown().size(), 3);
    // Only the first box's title, icon and button codes are checked, by prefix.
    EXPECT_TRUE(shown().at(0).startsWith(QStringLiteral("msgbox | title=Invalid Input | icon=64 | buttons=0")))
        << shown().at(0).toStdString();
}

TEST_F(AddCommand, LinesOfLineBreaksOnlyAreKeptAndTheRunMenuSkipsThem)
{
    // Lines made only of line feeds pass the check that refuses "   ". Each LF is stored as CRLF,
    // as the next assertion shows.
    add(QStringLiteral("Nothing"), QStringLiteral("\n\n"));
    ASSERT_EQ(rows(), QStringList{QStringLiteral("Nothing|\r\n\r\n")});
    // The language needs a name before saving; the file is then written under that name as L.qel2.
    language.txtName->setText(QStringLiteral("L"));
    const QString file = state.Folders.Language + QStringLiteral("L.qel2");
    ASSERT_TRUE(language.SaveToFile(file));
    // RunMenuItems still lists the command by its caption, but RunCommandLines on its tag yields
    // no lines, so the menu entry runs nothing.
    const QList<RunMenuItem> items = RunMenuItems(file);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().caption, QStringLiteral("Nothing"));
    EXPECT_TRUE(RunCommandLines(items.first().tag).isEmpty());
}

TEST_F(AddCommand, NewKeepsTheNameAsTypedAndEditTrimsIt)
{
    // "new" stores the name exactly as typed, blanks included. The lines are trimmed at both ends
    // and LF becomes CRLF: "  gcc x.c\nrun  " gives "gcc x.c\r\nrun".
    add(QStringLiteral("  Compile  "), QStringLiteral("  gcc x.c\nrun  "));
    EXPECT_EQ(rows(), QStringList{QStringLiteral("  Compile  |gcc x.c\r\nrun")});
    QString shownName, shownLines;
    // EDIT on row 0 shows the stored values. Pressing OK with no change still trims the name, so "
    // Compile  " becomes "Compile".
    runCommand(QStringLiteral("EDIT"), language.lstCom->topLevelItem(0), [&](frmLangOptions &d) {
        shownName = d.txtCommand->text();
        shownLines = d.txtCom->Text();
        d.cmdOK_Click();
    });
    EXPECT_EQ(shownName, QStringLiteral("  Compile  "));
    EXPECT_EQ(rows(), QStringList{QStringLiteral("Compile|gcc x.c\r\nrun")});
}

TEST_F(AddCommand, TwoCommandsOfOneNameAreBothKept)
{
    // There is no check for a repeated name; both rows are kept in the order they were added.
    add(QStringLiteral("Run"), QStringLiteral("one"));
    add(QStringLiteral("Run"), QStringLiteral("two"));
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("Run|one"), QStringLiteral("Run|two")}));
}

TEST_F(AddCommand, DeleteRemovesTheSelectedRowWithoutAsking)
{
    add(QStringLiteral("One"), QStringLiteral("1"));
    add(QStringLiteral("Two"), QStringLiteral("2"));
    // With no current item, delete does nothing and shows no box.
    language.cmdDelete_Click(); // nothing selected
    EXPECT_EQ(rows().size(), 2);
    language.lstCom->setCurrentItem(language.lstCom->topLevelItem(0));
    language.cmdDelete_Click();
    EXPECT_EQ(rows(), QStringList{QStringLiteral("Two|2")});
    // Neither delete call asked for confirmation.
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(AddCommand, CancelLeavesTheRow)
{
    add(QStringLiteral("One"), QStringLiteral("1"));
    language.lstCom->setCurrentItem(language.lstCom->topLevelItem(0));
    bool seen = false;
    // Here the modal hook is on the language dialog itself, because cmdEdit_Click opens the
    // options dialog for the current row instead of going through runCommand.
    onModal<frmLangOptions>(language, [&](frmLangOptions &d) {
        seen = true;
        d.txtCommand->setText(QStringLiteral("Changed"));
        d.txtCom->SetText(QStringLiteral("changed"));
        d.cmdCancel_Click();
    });
    // Cancel must throw away the name and lines typed into the dialog, so row 0 keeps "One|1".
    language.cmdEdit_Click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(rows(), QStringList{QStringLiteral("One|1")});
}

TEST_F(AddCommand, TheLinesBoxTakesTheStoredEditorSettings)
{
    // The first editor colour setting: its key extends the registry path and its value names the
    // entry.
    const SourceViewColorSetting &comment = SettingsKeys::EditorColors[0];
    // Stores "255" under CurrentUser at RegistryRoot\key before any dialog exists, so the lines
    // box can only get it by reading settings when it is created.
    ASSERT_TRUE(RegWriteString(Hive::CurrentUser, RegistryRoot + QStringLiteral("\\") + comment.setting.key,
                               comment.setting.value, QStringLiteral("255")));
    // Start value the read inside the callback must replace. If the dialog never appears, the
    // check fails with -2.
    int colour = -2;
    runCommand(QStringLiteral("new"), nullptr,
               [&](frmLangOptions &d) { colour = d.txtCom->GetColor(comment.colorClass); });
    // The new dialog's lines box took the stored 255 for the comment colour class.
    EXPECT_EQ(colour, 255);
}

} // namespace
