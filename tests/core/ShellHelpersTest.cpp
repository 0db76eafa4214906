/*
 * Tests four shell helpers: picking a combo box entry by its text, asking for a file through the
 * open dialog, taking away a dialog's close button, and opening a document through a replaceable
 * opener program. Answers for dialogs are queued on the shared test dialog fake before the call
 * that uses them. Afterwards the fake's log shows what each dialog was given, so every answer must
 * be queued before the call it belongs to.
 */
#include "TestSupport.h"

#include "core/ShellHelpers.h"
#include "platform/ShellActions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFile>
// QSpontaneKeyEvent: marks an event as one from the window system.
#include <QTest>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

TEST(SelectComboText, SelectsTheItemIgnoringCaseElseTheFirst)
{
    // Each case gives the text to look for, the index selected before the call, the index expected
    // after it, and the text as the helper leaves it, since it rewrites its argument in lower
    // case.
    struct Case {
        QString text;
        int startAt;
        int selected;
        QString textAfter;
    } cases[] = {
        {QStringLiteral("HTML"), 0, 1, QStringLiteral("html")},
        {QStringLiteral("php"), 0, 2, QStringLiteral("php")},
        {QStringLiteral("Nothing"), 2, 0, QStringLiteral("nothing")},
        {QStringLiteral(""), 1, 0, QStringLiteral("")},
    };
    for (const Case &c : cases) {
        QComboBox combo;
        combo.addItems({QStringLiteral("Normal Text"), QStringLiteral("Html"), QStringLiteral("PHP")});
        combo.setCurrentIndex(c.startAt);
        // SelectComboText takes the text by reference and changes it, so each case works on a
        // copy. For example, "HTML" matches "Html" at index 1 and comes back as "html". "Nothing"
        // matches no item, so index 0 is chosen even though the combo started at 2.
        QString text = c.text;
        SelectComboText(&combo, text);
        EXPECT_EQ(combo.currentIndex(), c.selected) << c.text.toStdString();
        EXPECT_EQ(text, c.textAfter);
    }
    // With no items there is nothing to select and the index stays -1, yet the text is still
    // lowered.
    QComboBox empty;
    QString text = QStringLiteral("HTML");
    SelectComboText(&empty, text);
    EXPECT_EQ(empty.currentIndex(), -1);
    EXPECT_EQ(text, QStringLiteral("html"));
}

TEST(ShowOpenDialog, ReturnsTheChosenNameOrNothing)
{
    Dialogs::FileDialogRequest dialog;
    dialog.initialDir = QStringLiteral("/start/here");
    struct Case {
        QString answer;
        QString result;
    } cases[] = {
        {QStringLiteral("/home/u/a file.qel2"), QStringLiteral("/home/u/a file.qel2")},
        {QStringLiteral("<cancel>"), QStringLiteral("")},
        {QStringLiteral("   "), QStringLiteral("")},
    };
    for (const Case &c : cases) {
        // One answer is queued per case. "<cancel>" and a blank answer both give an empty result,
        // so a name made only of spaces counts as no choice.
        TestSupport::dialogs().expect(QStringLiteral("open"), c.answer, QStringLiteral("Browse"));
        EXPECT_EQ(ShowOpenDialog(dialog, QStringLiteral("Browse Language"), QStringLiteral("Language Files|*.qel2")),
                  c.result);
    }
    // Three cases queued three answers, so three entries are logged. The first must carry the
    // title, the filter and the start folder exactly as they were passed.
    ASSERT_EQ(TestSupport::dialogs().log().size(), 3);
    EXPECT_TRUE(TestSupport::dialogs().log().at(0).contains(QStringLiteral("title=Browse Language")));
    EXPECT_TRUE(TestSupport::dialogs().log().at(0).contains(QStringLiteral("filter=Language Files|*.qel2")));
    EXPECT_TRUE(TestSupport::dialogs().log().at(0).contains(QStringLiteral("dir=/start/here")));
}

TEST(RemoveSystemMenuItem, TakesAwayTheCloseButtonButNotClosingByCode)
{
    QDialog dialog;
    dialog.show();
    // Called on a window that is already shown; changing its flags must not hide it.
    RemoveSystemMenuItem(&dialog);
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(dialog.isVisible());

    // A close request from the window system (its close button or keys) is refused.
    QCloseEvent fromWindowSystem;
    // The spontaneous mark makes the close event look as if it came from the window system.
    // Sending it through notify lets the test read whether the dialog accepted it.
    QSpontaneKeyEvent::setSpontaneous(&fromWindowSystem);
    QApplication::instance()->notify(&dialog, &fromWindowSystem);
    EXPECT_FALSE(fromWindowSystem.isAccepted());
    EXPECT_TRUE(dialog.isVisible());

    // The program itself can still close it.
    EXPECT_TRUE(dialog.close());
    EXPECT_FALSE(dialog.isVisible());

    // A null dialog must be accepted without harm.
    RemoveSystemMenuItem(nullptr);
}

TEST(ShellOpenDocument, ReportsTheOpenersVerdict)
{
    // The script exits 0 only when its first argument is exactly "it works.htm". Its verdict
    // therefore shows whether the name, space included, reached the opener as one argument.
    const QString opener = TestSupport::writeFile(QStringLiteral("opener"), "#!/bin/sh\n[ \"$1\" = 'it works.htm' ]\n");
    // Only the owner bits are set, and execute among them, so the script can be run.
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ShellActions::setOpenTool(opener);
    // A match comes back above 32 and a refusal from the script at most 32. An empty name and a
    // missing opener both give exactly 0.
    EXPECT_GT(ShellOpenDocument(QStringLiteral("it works.htm")), 32);
    EXPECT_LE(ShellOpenDocument(QStringLiteral("other.htm")), 32);
    EXPECT_EQ(ShellOpenDocument(QStringLiteral("")), 0);
    ShellActions::setOpenTool(TestSupport::path(QStringLiteral("no-such-opener")));
    EXPECT_EQ(ShellOpenDocument(QStringLiteral("x.htm")), 0);
    // Restores the default opener so that later tests do not run this script.
    ShellActions::setOpenTool(QStringLiteral("xdg-open"));
}

} // namespace
