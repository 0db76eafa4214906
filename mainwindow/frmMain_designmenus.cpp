// The design view's menus: Insert, Format, Table and Design, and the
// Designer Grid and Designer Details options of the View menu. Each menu
// works out its items' states from the active document's design view when
// it opens; each item runs its design command there.
#include "mainwindow/frmMain.h"

#include "core/Forms.h"
#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "platform/designview/DesignCommands.h"
#include "webdesign/HtmlCommandTables.h"
#include "webdesign/HtmlToolbar.h"
#include "webdesign/frmHTML.h"
#include "webdesign/frmTable.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QSignalBlocker>

namespace Dalvex {

namespace {

// Format_Click walks exactly this many FormatSub items, whatever number of names the design view
// reports.
constexpr int kBlockFormatItems = 16;

const char *const kDesignMenus[] = {"Insert", "Format", "Table", "D2D"};

// A design menu's shortcuts work only while the menu shows (in the design
// view): a hidden menu's items keep their keys but answer none.
void followMenuVisibility(QMenu *menu)
{
    // With WidgetShortcut the key works only when focus is in a widget the action belongs to, so a
    // hidden menu's items keep their keys but cannot be reached by them. Items without a shortcut
    // are not touched.
    const bool shown = menu->menuAction()->isVisible();
    for (QAction *item : menu->actions()) {
        if (!item->shortcut().isEmpty())
            item->setShortcutContext(shown ? Qt::WindowShortcut : Qt::WidgetShortcut);
    }
}

} // namespace

void frmMain::installDesignMenuHandlers()
{
    for (const char *name : kDesignMenus) {
        QMenu *designMenu = menu(QString::fromLatin1(name));
        if (!designMenu)
            continue;
        // The context is redone each time the menu's action is shown or hidden; the direct call
        // sets the starting state.
        connect(designMenu->menuAction(), &QAction::visibleChanged, this,
                [designMenu] { followMenuVisibility(designMenu); });
        followMenuVisibility(designMenu);
    }
}

// Every design menu method goes through this. So when the active window is not a document, or is a
// document outside design view (ViewMode 1), no design command reaches it.
DesignControl frmMain::activeDesignControl() const
{
    auto *document = qobject_cast<frmDoc *>(activeChild());
    if (!document || document->ViewMode != 1)
        return DesignControl();
    return DesignControl(document->dhEdit());
}

void frmMain::EnableByStatus(QAction *item, int command)
{
    // A table slot of 0 has no design command, so its item keeps its state.
    if (!item || command == 0)
        return;
    // A query that fails leaves the item as it was.
    if (const std::optional<int> status = activeDesignControl().QueryStatus(command))
        item->setEnabled(IsAvailableStatus(*status));
}

// ---- Insert --------------------------------------------------------------------

void frmMain::Insert_Click()
{
    // Insert item i is paired with InsertCmds[i].
    const auto &commands = HtmlCommandTables::InsertCmds;
    for (int i = 0; i < int(commands.size()); ++i)
        EnableByStatus(menuElement(QStringLiteral("InsertSub"), i), commands[size_t(i)]);
    // HTML cannot go over an element selected as a whole.
    const std::optional<QString> kind = activeDesignControl().SelectionType();
    // If the selection type cannot be read, the item is disabled.
    if (QAction *custom = menuItem(QStringLiteral("InsertHTML")))
        custom->setEnabled(kind && *kind != QLatin1String("Control"));
}

void frmMain::InsertSub_Click(int Index)
{
    const auto &commands = HtmlCommandTables::InsertCmds;
    // An index out of range, or a slot of 0, runs nothing.
    if (Index < 0 || Index >= int(commands.size()) || commands[size_t(Index)] == 0)
        return;
    activeDesignControl().ExecCommand(commands[size_t(Index)], DesignCmd::DoDefault);
}

void frmMain::InsertHTML_Click()
{
    frmHTML::showFor(activeDesignControl(), this);
}

// ---- Format --------------------------------------------------------------------

void frmMain::Format_Click()
{
    // Shows the block format at the selection; applies nothing.
    QComboBox *styles = m_html->cmbStyle();
    // The box stays enabled when the query fails or when the status is neither available nor
    // Disabled.
    styles->setEnabled(true);
    const DesignControl design = activeDesignControl();
    const std::optional<int> status = design.QueryStatus(DesignCmd::GetBlockFormat);
    // A failed status query leaves the items and the box as they are.
    if (!status)
        return;
    if (IsAvailableStatus(*status)) {
        const std::optional<QVariant> read = design.ExecCommand(DesignCmd::GetBlockFormat, DesignCmd::DontPromptUser);
        const QString name = read ? read->toString() : QString();
        for (int i = 0; i < kBlockFormatItems; ++i) {
            QAction *item = menuElement(QStringLiteral("FormatSub"), i);
            if (!item)
                continue;
            item->setEnabled(true);
            // Items are matched by caption, and readBlockFormatNames gives the items and the style
            // box the same names in the same order. For example, a format of "Heading 1" at item 2
            // checks item 2 and moves the box to index 2 if it holds at least three entries. An
            // empty name checks nothing.
            const bool current = !name.isEmpty() && item->text() == name;
            item->setChecked(current);
            if (current && styles->currentIndex() != i && i < styles->count()) {
                // Quiets the box's signals so that moving it does not send a new block format to
                // the design view.
                const QSignalBlocker quiet(styles);
                styles->setCurrentIndex(i);
            }
        }
    } else if (*status == DesignCmd::Disabled) {
        // A Disabled status disables the box and all sixteen items and clears their checks.
        styles->setEnabled(false);
        for (int i = 0; i < kBlockFormatItems; ++i) {
            if (QAction *item = menuElement(QStringLiteral("FormatSub"), i)) {
                item->setEnabled(false);
                item->setChecked(false);
            }
        }
    }
}

void frmMain::FormatSub_Click(int Index)
{
    const DesignControl design = activeDesignControl();
    QAction *item = menuElement(QStringLiteral("FormatSub"), Index);
    if (!item || !design.isAvailable(DesignCmd::SetBlockFormat))
        return;
    // The item's caption is sent as the block format name, so the caption must be one the design
    // view reported.
    design.ExecCommand(DesignCmd::SetBlockFormat, DesignCmd::DontPromptUser, item->text());
}

void frmMain::mnuFont_Click()
{
    // Font is the only formatting command here that prompts the user; Bold, Italic, Underline and
    // remove-format run without a prompt.
    activeDesignControl().ExecCommand(DesignCmd::Font, DesignCmd::PromptUser);
}

void frmMain::mnuBold_Click()
{
    activeDesignControl().ExecCommand(DesignCmd::Bold, DesignCmd::DontPromptUser);
}

void frmMain::mnuItalic_Click()
{
    activeDesignControl().ExecCommand(DesignCmd::Italic, DesignCmd::DontPromptUser);
}

void frmMain::mnuUnderline_Click()
{
    activeDesignControl().ExecCommand(DesignCmd::Underline, DesignCmd::DontPromptUser);
}

void frmMain::mnuFR_Click()
{
    activeDesignControl().ExecCommand(DesignCmd::RemoveFormat, DesignCmd::DontPromptUser);
}

// ---- Table ---------------------------------------------------------------------

void frmMain::Table_Click()
{
    const auto &commands = HtmlCommandTables::TableCmds;
    for (int i = 0; i < int(commands.size()); ++i)
        EnableByStatus(menuElement(QStringLiteral("TableSub"), i), commands[size_t(i)]);
}

void frmMain::TableSub_Click(int Index)
{
    const auto &commands = HtmlCommandTables::TableCmds;
    // Index 0 always opens the table dialog, whatever TableCmds holds at 0.
    if (Index == 0) {
        frmTable::showFor(activeDesignControl(), this);
        return;
    }
    if (Index < 0 || Index >= int(commands.size()) || commands[size_t(Index)] == 0)
        return;
    activeDesignControl().ExecCommand(commands[size_t(Index)], DesignCmd::DoDefault);
}

// ---- Design --------------------------------------------------------------------

void frmMain::D2D_Click()
{
    const auto &commands = HtmlCommandTables::DesignCmds;
    for (int i = 0; i < int(commands.size()); ++i)
        EnableByStatus(menuElement(QStringLiteral("D2DSub"), i), commands[size_t(i)]);
    // Item 8 shows the lock state: checked only while LockElement reports Latched, and untouched
    // if the query fails.
    if (QAction *lock = menuElement(QStringLiteral("D2DSub"), 8)) {
        if (const std::optional<int> status = activeDesignControl().QueryStatus(DesignCmd::LockElement))
            lock->setChecked(*status == DesignCmd::Latched);
    }
    showAbsoluteItem();
}

void frmMain::D2DSub_Click(int Index)
{
    const auto &commands = HtmlCommandTables::DesignCmds;
    if (Index >= 0 && Index < int(commands.size()) && commands[size_t(Index)] != 0)
        activeDesignControl().ExecCommand(commands[size_t(Index)], DesignCmd::DoDefault);
    // Item 0 is refreshed after each command, since the command may have changed the absolute
    // positioning at the selection.
    showAbsoluteItem();
}

void frmMain::showAbsoluteItem()
{
    QAction *item = menuElement(QStringLiteral("D2DSub"), 0);
    const std::optional<int> status = activeDesignControl().QueryStatus(DesignCmd::MakeAbsolute);
    // When the query fails, item 0 keeps its caption and state.
    if (!item || !status)
        return;
    // Latched gives "Remove Absolute", enabled. Enabled gives "Set Absolute", enabled. Any other
    // status gives "Set Absolute", disabled.
    item->setText(*status == DesignCmd::Latched ? QStringLiteral("Remove Absolute") : QStringLiteral("Set Absolute"));
    item->setEnabled(*status == DesignCmd::Latched || *status == DesignCmd::Enabled);
}

// ---- Designer Grid and Designer Details --------------------------------------------

void frmMain::mnuGrid_Click()
{
    toggleDesignerOption(QStringLiteral("mnuGrid"), DesignViewEditing::DisplayMark::Borders);
}

void frmMain::mnuDetails_Click()
{
    toggleDesignerOption(QStringLiteral("mnuDetails"), DesignViewEditing::DisplayMark::Details);
}

void frmMain::toggleDesignerOption(const QString &itemName, DesignViewEditing::DisplayMark mark)
{
    QAction *item = menuItem(itemName);
    if (!item)
        return;
    // The new value is the opposite of the item's current check. The check itself is set only
    // after every window has been given the value.
    const bool on = !item->isChecked();
    // Every document window, in the order they were loaded; one that does
    // not take the value is passed over.
    for (QWidget *window : Forms::loaded()) {
        auto *document = qobject_cast<frmDoc *>(window);
        // Loaded windows that are not document windows are skipped.
        if (document && IsDocumentWindow(document))
            DesignControl(document->dhEdit()).setDisplayMark(mark, on);
    }
    item->setChecked(on);
}

} // namespace Dalvex
