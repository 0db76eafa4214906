// Preferences' "E&xit" applies what changed since the last "&Apply" and
// closes, warning at most once of a page that does not fit; and every
// control of the dialog has a name a screen reader reads, each text field
// the words of its label.
#include "EditorFixture.h"

#include "binaryeditor/frmPreferences.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>

using namespace Tarvik;

using TestSupport::dialogs;

namespace {

// Without an accessible interface this returns a placeholder text, which makes the equality checks
// below fail with a readable value.
QString accessibleName(QObject *object)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QStringLiteral("<no accessible object>");
}

// The name of the object that labels this one ("" when none does). A list
// with a text part is read on this desktop by its text and by its label.
QString labelledBy(QObject *object)
{
    // relations() yields pairs of related interface and relation kind; only the first Label
    // relation is read.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    if (!face)
        return QString();
    const auto labels = face->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}

// 32 rows of 32 columns at 24 points: a page that does not fit the screen.
void chooseAPageTooBigForTheScreen(frmPreferences &dialog)
{
    // Sets the lists' texts directly, with no user events.
    dialog.cmbRows()->setCurrentText(QStringLiteral("32"));
    dialog.cmbColumns()->setCurrentText(QStringLiteral("32"));
    dialog.txtFontSize()->setText(QStringLiteral("24"));
}

} // namespace

TEST(PreferencesExit, AppliesWhatChangedSinceTheLastApplyAndCloses)
{
    // Each case gives one change to make, how the applied state must show it, and how a reopened
    // dialog must show it.
    struct Case {
        const char *what;
        std::function<void(frmPreferences &)> choose;
        std::function<bool(const BinaryEditorState &)> applied;
        std::function<bool(frmPreferences &)> shownAgain;
    } cases[] = {
        {"rows 8", [](frmPreferences &d) { d.cmbRows()->setCurrentText(QStringLiteral("8")); },
         [](const BinaryEditorState &s) { return s.CharsInCol == 8; },
         [](frmPreferences &d) { return d.cmbRows()->currentText() == QStringLiteral("8"); }},
        {"columns 12", [](frmPreferences &d) { d.cmbColumns()->setCurrentText(QStringLiteral("12")); },
         [](const BinaryEditorState &s) { return s.CharsInRow == 12; },
         [](frmPreferences &d) { return d.cmbColumns()->currentText() == QStringLiteral("12"); }},
        {"no backup copies", [](frmPreferences &d) { d.chkBox(0)->setChecked(false); },
         [](const BinaryEditorState &s) { return !s.MakeBackup; },
         [](frmPreferences &d) { return !d.chkBox(0)->isChecked(); }},
        {"interval 7", [](frmPreferences &d) { d.txtInterval()->setText(QStringLiteral("7")); },
         [](const BinaryEditorState &s) { return s.AutoSaveInterval == 7; },
         [](frmPreferences &d) { return d.txtInterval()->text() == QStringLiteral("7"); }},
        {"a colour", [](frmPreferences &d) { d.setBoxColor(1, 0x00FF00); },
         [](const BinaryEditorState &s) { return s.HexBackColor == 0x00FF00; },
         [](frmPreferences &d) { return d.boxColor(1) == 0x00FF00; }},
        {"bold type", [](frmPreferences &d) { d.chkFontsBold()->setChecked(true); },
         [](const BinaryEditorState &s) { return s.ViewFont.bold(); },
         [](frmPreferences &d) { return d.chkFontsBold()->isChecked(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        OpenEditor e(countingBytes(3000));
        ASSERT_TRUE(e.started);
        {
            // The dialog is scoped so it is destroyed before the state is checked.
            frmPreferences dialog(e.s(), e.window);
            c.choose(dialog);
            // Exit without any Apply must both apply the change and hide the dialog.
            dialog.cmdExit_Click();
            EXPECT_FALSE(dialog.isVisible());
        }
        EXPECT_TRUE(c.applied(e.s()));
        {
            // A new dialog built from the same state must read the change back.
            frmPreferences reopened(e.s(), e.window);
            EXPECT_TRUE(c.shownAgain(reopened));
            // Cancel closes it without applying anything further.
            reopened.cmdCancel_Click();
        }
        // Kept in the settings file at the end.
        EXPECT_TRUE(e.window.close());
        // A fresh window started on the same file shows whether the change outlived the first
        // window.
        frmMain next;
        next.setScreenWidthForFirstRun(1024);
        ASSERT_TRUE(next.startUp({e.path}));
        EXPECT_TRUE(c.applied(next.state()));
        EXPECT_TRUE(next.close());
        // Removing the settings file keeps the next case from starting with this one's settings.
        QFile::remove(e.s().IniPath);
    }
}

TEST(PreferencesExit, ChangesAfterAnApplyAreAppliedToo)
{
    OpenEditor e(countingBytes(3000));
    ASSERT_TRUE(e.started);
    frmPreferences dialog(e.s(), e.window);
    dialog.cmbRows()->setCurrentText(QStringLiteral("8"));
    // Rows go in through Apply; the backup and column choices change after it and can reach the
    // state only through Exit.
    dialog.cmdApply_Click();
    dialog.chkBox(0)->setChecked(false);
    dialog.cmbColumns()->setCurrentText(QStringLiteral("8"));
    dialog.cmdExit_Click();
    EXPECT_EQ(e.s().CharsInCol, 8);
    EXPECT_EQ(e.s().CharsInRow, 8);
    EXPECT_FALSE(e.s().MakeBackup);
    // No dialog box at all may have been logged; on failure the log is printed.
    EXPECT_EQ(dialogs().log().size(), 0) << dialogs().log().join(QLatin1Char('\n')).toStdString();
}

TEST(PreferencesExit, APageThatDoesNotFitIsWarnedOfOnce)
{
    // Applied, then another choice made: Exit applies that one alone, with
    // no second warning, and leaves the page as it was fitted.
    {
        OpenEditor e(countingBytes(3000));
        ASSERT_TRUE(e.started);
        e.window.show();
        frmPreferences dialog(e.s(), e.window);
        chooseAPageTooBigForTheScreen(dialog);
        // The warning is expected and answered OK before Apply raises it.
        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                         QStringLiteral("does not fit on this screen"));
        dialog.cmdApply_Click();
        // No expectation left pending means the warning was shown.
        ASSERT_EQ(dialogs().pendingCount(), 0);
        // The box count and the fitted page after Apply, for comparison after Exit.
        const qsizetype boxes = dialogs().log().size();
        const std::int32_t rows = e.s().CharsInCol, columns = e.s().CharsInRow;
        const double points = e.s().ViewFont.pointSizeF();
        dialog.chkBox(0)->setChecked(false);
        // Only the backup choice changed since Apply, so Exit must apply it without refitting the
        // page or warning again.
        dialog.cmdExit_Click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialogs().log().size(), boxes);
        EXPECT_FALSE(e.s().MakeBackup);
        EXPECT_EQ(e.s().CharsInCol, rows);
        EXPECT_EQ(e.s().CharsInRow, columns);
        EXPECT_EQ(e.s().ViewFont.pointSizeF(), points);
    }
    // Not applied before: Exit applies it and warns once.
    {
        OpenEditor e(countingBytes(3000));
        ASSERT_TRUE(e.started);
        e.window.show();
        frmPreferences dialog(e.s(), e.window);
        chooseAPageTooBigForTheScreen(dialog);
        // Counted before the expectation, so exactly one new box can be checked for.
        const qsizetype boxes = dialogs().log().size();
        dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                         QStringLiteral("does not fit on this screen"));
        dialog.cmdExit_Click();
        EXPECT_EQ(dialogs().pendingCount(), 0);
        EXPECT_EQ(dialogs().log().size(), boxes + 1);
        EXPECT_FALSE(dialog.isVisible());
        // The stored choices keep the 32 rows and 32 columns as picked, even though the page did
        // not fit.
        EXPECT_EQ(e.s().storedCharsInCol(), 32);
        EXPECT_EQ(e.s().storedCharsInRow(), 32);
    }
}

TEST(PreferencesAccess, EveryControlHasANameAndEachTextFieldItsLabel)
{
    OpenEditor e(countingBytes(300));
    ASSERT_TRUE(e.started);
    frmPreferences dialog(e.s(), e.window);
    // Shown so that visibility and accessible state are those of a real dialog.
    dialog.show();

    // Each text field by the words of its label; each list labelled by it.
    const std::pair<QWidget *, QString> fields[] = {
        {dialog.txtInterval(), QStringLiteral("Interval in seconds")},
        {dialog.cmbFontName()->lineEdit(), QStringLiteral("Font Name")},
        {dialog.txtFontSize(), QStringLiteral("Font Size")},
        {dialog.cmbRows()->lineEdit(), QStringLiteral("Rows")},
        {dialog.cmbColumns()->lineEdit(), QStringLiteral("Columns")},
    };
    // The text parts of editable lists are reached through lineEdit().
    for (const auto &[field, name] : fields) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(accessibleName(field), name);
    }
    // The lists and fields are labelled by their labels' full texts, punctuation included, while
    // the field names above leave it out.
    const std::pair<QWidget *, QString> labelled[] = {
        {dialog.txtInterval(), QStringLiteral("Interval in seconds.")},
        {dialog.cmbFontName(), QStringLiteral("Font Name:")},
        {dialog.txtFontSize(), QStringLiteral("Font Size:")},
        {dialog.cmbRows(), QStringLiteral("Rows")},
        {dialog.cmbColumns(), QStringLiteral("Columns")},
    };
    for (const auto &[field, label] : labelled) {
        SCOPED_TRACE(label.toStdString());
        EXPECT_EQ(labelledBy(field), label);
    }

    // Every control a person can reach or use, as a widget.
    int controls = 0;
    // A widget counts as a control when it is a line edit, a list or a button, or takes focus by
    // Tab; widgets hidden in the dialog are skipped.
    for (QWidget *widget : dialog.findChildren<QWidget *>()) {
        const bool control = qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget)
                             || qobject_cast<QAbstractButton *>(widget)
                             || (widget->focusPolicy() & Qt::TabFocus) != 0;
        if (!control || !widget->isVisibleTo(&dialog))
            continue;
        ++controls;
        EXPECT_FALSE(accessibleName(widget).trimmed().isEmpty())
            << widget->metaObject()->className() << " " << widget->objectName().toStdString();
    }
    EXPECT_GE(controls, 22); // 7 check boxes, 2 text fields, 3 lists, 4 colours, 3 buttons, 3 list texts

    // Every control in the tree a screen reader walks.
    const QList<QAccessible::Role> controlRoles = {QAccessible::EditableText, QAccessible::ComboBox,
                                                   QAccessible::CheckBox,     QAccessible::PushButton,
                                                   QAccessible::RadioButton,  QAccessible::SpinBox};
    int walked = 0;
    // Recurses through the accessible tree from the dialog, skipping invisible subtrees, and
    // checks the name of each interface whose role is in the list.
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *face) {
        if (!face || face->state().invisible)
            return;
        if (controlRoles.contains(face->role())) {
            ++walked;
            EXPECT_FALSE(face->text(QAccessible::Name).trimmed().isEmpty())
                << "role " << int(face->role()) << " " << face->object()->metaObject()->className();
        }
        for (int i = 0; i < face->childCount(); ++i)
            walk(face->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(&dialog));
    EXPECT_GE(walked, 20);
    // Cancel closes the dialog without applying anything.
    dialog.cmdCancel_Click();
}
