// The design view's menus: Insert, Format, Table and Design, the Designer
// Grid and Designer Details options of the View menu, and the picture
// viewer's zoom menu. Each design menu works out its items' states from the
// active document's design view when it opens; each item runs its design
// command there.
#include "mainwindow/DesignViewController.h"

#include "core/Forms.h"
#include "documents/DocumentHost.h"
#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "mainwindow/MainWindowParts.h"
#include "platform/designview/DesignCommands.h"
#include "webdesign/HtmlCommandTables.h"
#include "webdesign/HtmlToolbar.h"
#include "webdesign/frmHTML.h"
#include "webdesign/frmPic.h"
#include "webdesign/frmTable.h"

#include <QAction>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalBlocker>

namespace Dalvex {

namespace {

constexpr int kBlockFormatItems = 16;

const char *const kDesignMenus[] = {"Insert", "Format", "Table", "D2D"};

// A design menu's shortcuts work only while the menu shows (in the design
// view): a hidden menu's items keep their keys but answer none.
void followMenuVisibility(QMenu *menu)
{
    const bool shown = menu->menuAction()->isVisible();
    for (QAction *item : menu->actions()) {
        if (!item->shortcut().isEmpty())
            item->setShortcutContext(shown ? Qt::WindowShortcut : Qt::WidgetShortcut);
    }
}

// The number a text starts with, as far as it reads as one (0 for none).
double leadingNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    bool point = false;
    while (end < trimmed.size() && (trimmed.at(end).isDigit() || (!point && trimmed.at(end) == QLatin1Char('.')))) {
        point = point || trimmed.at(end) == QLatin1Char('.');
        ++end;
    }
    return trimmed.left(end).toDouble();
}

} // namespace

void DesignViewController::installMenuHandlers()
{
    for (const char *name : kDesignMenus) {
        QMenu *designMenu = m_window.menu(QString::fromLatin1(name));
        if (!designMenu)
            continue;
        connect(designMenu->menuAction(), &QAction::visibleChanged, this,
                [designMenu] { followMenuVisibility(designMenu); });
        followMenuVisibility(designMenu);
    }
}

DesignControl DesignViewController::activeDesignControl() const
{
    auto *document = qobject_cast<frmDoc *>(m_window.activeChild());
    if (!document || document->ViewMode != 1)
        return DesignControl();
    return DesignControl(document->dhEdit());
}

void DesignViewController::enableByStatus(QAction *item, int command)
{
    if (!item || command == 0)
        return;
    // A query that fails leaves the item as it was.
    if (const std::optional<int> status = activeDesignControl().QueryStatus(command))
        item->setEnabled(IsAvailableStatus(*status));
}

// ---- Insert --------------------------------------------------------------------

void DesignViewController::insertMenuOpened()
{
    const auto &commands = HtmlCommandTables::InsertCmds;
    for (int i = 0; i < int(commands.size()); ++i)
        enableByStatus(m_window.menuElement(QStringLiteral("InsertSub"), i), commands[size_t(i)]);
    // HTML cannot go over an element selected as a whole.
    const std::optional<QString> kind = activeDesignControl().SelectionType();
    if (QAction *custom = m_window.menuItem(QStringLiteral("InsertHTML")))
        custom->setEnabled(kind && *kind != QLatin1String("Control"));
}

void DesignViewController::insertItemClicked(int index)
{
    const auto &commands = HtmlCommandTables::InsertCmds;
    if (index < 0 || index >= int(commands.size()) || commands[size_t(index)] == 0)
        return;
    activeDesignControl().ExecCommand(commands[size_t(index)], DesignCmd::DoDefault);
}

void DesignViewController::customHtmlClicked()
{
    frmHTML::showFor(activeDesignControl(), m_documents.hostWindow());
}

// ---- Format --------------------------------------------------------------------

void DesignViewController::formatMenuOpened()
{
    // Shows the block format at the selection; applies nothing.
    QComboBox *styles = m_html->cmbStyle();
    styles->setEnabled(true);
    const DesignControl design = activeDesignControl();
    const std::optional<int> status = design.QueryStatus(DesignCmd::GetBlockFormat);
    if (!status)
        return;
    if (IsAvailableStatus(*status)) {
        const std::optional<QVariant> read = design.ExecCommand(DesignCmd::GetBlockFormat, DesignCmd::DontPromptUser);
        const QString name = read ? read->toString() : QString();
        for (int i = 0; i < kBlockFormatItems; ++i) {
            QAction *item = m_window.menuElement(QStringLiteral("FormatSub"), i);
            if (!item)
                continue;
            item->setEnabled(true);
            const bool current = !name.isEmpty() && item->text() == name;
            item->setChecked(current);
            if (current && styles->currentIndex() != i && i < styles->count()) {
                const QSignalBlocker quiet(styles);
                styles->setCurrentIndex(i);
            }
        }
    } else if (*status == DesignCmd::Disabled) {
        styles->setEnabled(false);
        for (int i = 0; i < kBlockFormatItems; ++i) {
            if (QAction *item = m_window.menuElement(QStringLiteral("FormatSub"), i)) {
                item->setEnabled(false);
                item->setChecked(false);
            }
        }
    }
}

void DesignViewController::blockFormatClicked(int index)
{
    const DesignControl design = activeDesignControl();
    QAction *item = m_window.menuElement(QStringLiteral("FormatSub"), index);
    if (!item || !design.isAvailable(DesignCmd::SetBlockFormat))
        return;
    design.ExecCommand(DesignCmd::SetBlockFormat, DesignCmd::DontPromptUser, item->text());
}

void DesignViewController::fontClicked()
{
    activeDesignControl().ExecCommand(DesignCmd::Font, DesignCmd::PromptUser);
}

void DesignViewController::boldClicked()
{
    activeDesignControl().ExecCommand(DesignCmd::Bold, DesignCmd::DontPromptUser);
}

void DesignViewController::italicClicked()
{
    activeDesignControl().ExecCommand(DesignCmd::Italic, DesignCmd::DontPromptUser);
}

void DesignViewController::underlineClicked()
{
    activeDesignControl().ExecCommand(DesignCmd::Underline, DesignCmd::DontPromptUser);
}

void DesignViewController::removeFormatClicked()
{
    activeDesignControl().ExecCommand(DesignCmd::RemoveFormat, DesignCmd::DontPromptUser);
}

// ---- Table ---------------------------------------------------------------------

void DesignViewController::tableMenuOpened()
{
    const auto &commands = HtmlCommandTables::TableCmds;
    for (int i = 0; i < int(commands.size()); ++i)
        enableByStatus(m_window.menuElement(QStringLiteral("TableSub"), i), commands[size_t(i)]);
}

void DesignViewController::tableItemClicked(int index)
{
    const auto &commands = HtmlCommandTables::TableCmds;
    if (index == 0) {
        frmTable::showFor(activeDesignControl(), m_documents.hostWindow());
        return;
    }
    if (index < 0 || index >= int(commands.size()) || commands[size_t(index)] == 0)
        return;
    activeDesignControl().ExecCommand(commands[size_t(index)], DesignCmd::DoDefault);
}

// ---- Design --------------------------------------------------------------------

void DesignViewController::designMenuOpened()
{
    const auto &commands = HtmlCommandTables::DesignCmds;
    for (int i = 0; i < int(commands.size()); ++i)
        enableByStatus(m_window.menuElement(QStringLiteral("D2DSub"), i), commands[size_t(i)]);
    if (QAction *lock = m_window.menuElement(QStringLiteral("D2DSub"), 8)) {
        if (const std::optional<int> status = activeDesignControl().QueryStatus(DesignCmd::LockElement))
            lock->setChecked(*status == DesignCmd::Latched);
    }
    showAbsoluteItem();
}

void DesignViewController::designItemClicked(int index)
{
    const auto &commands = HtmlCommandTables::DesignCmds;
    if (index >= 0 && index < int(commands.size()) && commands[size_t(index)] != 0)
        activeDesignControl().ExecCommand(commands[size_t(index)], DesignCmd::DoDefault);
    showAbsoluteItem();
}

void DesignViewController::showAbsoluteItem()
{
    QAction *item = m_window.menuElement(QStringLiteral("D2DSub"), 0);
    const std::optional<int> status = activeDesignControl().QueryStatus(DesignCmd::MakeAbsolute);
    if (!item || !status)
        return;
    item->setText(*status == DesignCmd::Latched ? QStringLiteral("Remove Absolute") : QStringLiteral("Set Absolute"));
    item->setEnabled(*status == DesignCmd::Latched || *status == DesignCmd::Enabled);
}

// ---- Designer Grid and Designer Details --------------------------------------------

void DesignViewController::designerGridClicked()
{
    toggleDesignerOption(QStringLiteral("mnuGrid"), DesignViewEditing::DisplayMark::Borders);
}

void DesignViewController::designerDetailsClicked()
{
    toggleDesignerOption(QStringLiteral("mnuDetails"), DesignViewEditing::DisplayMark::Details);
}

void DesignViewController::toggleDesignerOption(const QString &itemName, DesignViewEditing::DisplayMark mark)
{
    QAction *item = m_window.menuItem(itemName);
    if (!item)
        return;
    const bool on = !item->isChecked();
    // Every document window, in the order they were loaded; one that does
    // not take the value is passed over.
    for (QWidget *window : Forms::loaded()) {
        auto *document = qobject_cast<frmDoc *>(window);
        if (document && IsDocumentWindow(document))
            DesignControl(document->dhEdit()).setDisplayMark(mark, on);
    }
    item->setChecked(on);
}

// ---- The picture viewer's zoom menu: the hidden menu "mnuZoom", which the viewer
// pops up, with the items "&25%" to "&500%" ------------------------------------

void DesignViewController::zoomItemClicked(int index)
{
    const QAction *item = m_window.menuElement(QStringLiteral("mnuZ"), index);
    if (!item)
        return;
    QString caption = item->text();
    caption.remove(QLatin1Char('&')).remove(QLatin1Char('%'));
    // A viewer that was unloaded is made again; without a picture it does nothing.
    frmPic::load(&m_documents)->ZoomCustom(leadingNumber(caption));
}

} // namespace Dalvex
