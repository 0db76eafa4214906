// The menu bar built from the menu table, the routes of its items, the
// window list, the keys that belong to the editing views, and the two
// developer aids SaveListBox and PrintMenus.
#include "mainwindow/frmMain.h"

#include "documents/frmDoc.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MenuElements.h"
#include "mainwindow/MenuTable.h"
#include "mainwindow/PluginMenu.h"
#include "mainwindow/ScriptMenus.h"
#include "platform/WholeFileWriter.h"
#include "platform/sourceview/SourceView.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QToolBar>
#include <QPointer>
#include <algorithm>
#include <cstring>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>

namespace Dalvex {

namespace {

// Names the dynamic property that links a menu, a menu action or an item to its row in MenuTable:
// buildMenus sets it, loadMenuItem copies it from element 0, and entryOf reads it back.
const char *const kRowProperty = "MenuRow";

// Finds the table entry from the row property; it returns null for a null object, for an object
// without the property, and for a row outside the table, so actions the table never made (such as
// window list entries) have no entry.
const MenuEntry *entryOf(const QObject *object)
{
    const QVariant row = object ? object->property(kRowProperty) : QVariant();
    if (!row.isValid())
        return nullptr;
    const auto table = MenuTable();
    const int index = row.toInt();
    return index >= 0 && index < int(table.size()) ? &table[index] : nullptr;
}

// The keys a person expects the editing view itself to handle.
bool isEditingKey(const QKeyEvent *key)
{
    // Drops the keypad flag so that Delete or Ctrl+C typed on the numeric keypad counts the same
    // as on the main keys.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    // Delete counts only when pressed alone, so Shift+Delete or Ctrl+Delete still reach their
    // shortcuts.
    if (key->key() == Qt::Key_Delete)
        return modifiers == Qt::NoModifier;
    // The other keys need exactly Ctrl: Ctrl+Shift+Z fails here and stays with any menu shortcut
    // bound to it.
    if (modifiers != Qt::ControlModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Z:
    case Qt::Key_Y:
    case Qt::Key_X:
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_A: return true;
    default: return false;
    }
}

// The widget lies in an editable source view or in a design view.
bool insideEditingView(QWidget *widget)
{
    // Walks up the parents and stops at the first window, so a dialog's widgets never count as
    // part of the main window's views; the nearest source view decides, and a read-only one gives
    // false.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *view = qobject_cast<SourceView *>(w))
            return !view->isReadOnly();
        if (w->objectName() == QLatin1String("dhEdit"))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

} // namespace

// Builds everything in one pass in table order; a row can only find a parent menu built by an
// earlier row, because the hash holds only menus already made.
void frmMain::buildMenus()
{
    m_elements = new MenuElements(menuBar(), this);
    QHash<QString, QMenu *> menus;
    const auto table = MenuTable();
    for (int row = 0; row < int(table.size()); ++row) {
        const MenuEntry &entry = table[row];
        const QString name = QString::fromLatin1(entry.name);
        const QString caption = QString::fromLatin1(entry.caption);
        if (entry.isMenu()) {
            // A menu whose parent name is empty or not yet built becomes a top-level menu.
            QMenu *parentMenu = entry.parent ? menus.value(QString::fromLatin1(entry.parent)) : nullptr;
            // A top-level menu is always created, but a hidden one is not put on the bar; it still
            // exists for code that pops it up by name.
            QMenu *menu = parentMenu ? parentMenu->addMenu(caption) : new QMenu(caption, menuBar());
            if (!parentMenu && !(entry.state & MenuHidden))
                menuBar()->addMenu(menu);
            menu->setObjectName(name);
            // Both the QMenu and its menu action carry the name and the row, so lookups by either
            // object find the entry.
            menu->menuAction()->setObjectName(name);
            menu->setProperty(kRowProperty, row);
            menu->menuAction()->setProperty(kRowProperty, row);
            menus.insert(name, menu);
            // The window list menu is rebuilt on every opening; other top-level menus report their
            // opening to menuOpened, and submenus get neither.
            if (entry.route == MenuRoute::WindowList)
                connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillWindowList(menu); });
            else if (!entry.parent)
                connect(menu, &QMenu::aboutToShow, this, [this, menu] { menuOpened(menu); });
            continue;
        }
        // An item's parent must be a menu built by an earlier row.
        QMenu *parentMenu = menus.value(QString::fromLatin1(entry.parent));
        // An item of the command route shows its registered command, which
        // runs whatever the caption says.
        const Command *command = entry.route == MenuRoute::Command && entry.target
                                     ? m_commands->find(QString::fromLatin1(entry.target))
                                     : nullptr;
        // Three kinds of item: one the command registry places, a separator, or a plain action
        // with the caption.
        QAction *item = command               ? m_commands->placeInMenu(*command, parentMenu, caption)
                        : entry.isSeparator() ? parentMenu->addSeparator()
                                              : parentMenu->addAction(caption);
        // A separator keeps its caption "-", as code that walks items reads it.
        item->setText(caption);
        item->setObjectName(name);
        item->setProperty(kRowProperty, row);
        // Entries with a negative index get no Index property at all.
        if (entry.index >= 0)
            item->setProperty("Index", entry.index);
        // An empty shortcut string leaves the item without a key.
        if (*entry.shortcut)
            item->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        // The state bits set the check box, its mark, visibility and enabled state independently,
        // so an item can start hidden and checked.
        item->setCheckable(entry.state & MenuCheckable);
        item->setChecked(entry.state & MenuChecked);
        item->setVisible(!(entry.state & MenuHidden));
        item->setEnabled(!(entry.state & MenuDisabled));
        // Separators get no handler, and command items get no connection here; every other item
        // goes through menuItemClicked.
        if (!entry.isSeparator() && !command)
            connect(item, &QAction::triggered, this, [this, item] { menuItemClicked(item); });
    }

    // These cached items are looked up only after the whole table is built, so every row exists by
    // then.
    m_statusbar2 = menuItem(QStringLiteral("statusbar2"));
    m_mnuWindowTabs = menuItem(QStringLiteral("mnuWindowTabs"));
    m_whitespace = menuItem(QStringLiteral("whitespace"));
    m_mnuViewIndentation = menuItem(QStringLiteral("mnuViewIndentation"));
    m_mnuAutosave = menuItem(QStringLiteral("mnuAutosave"));
    m_mnuOutput = menuItem(QStringLiteral("mnuOutput"));
    // The editing views keep their own keys (see eventFilter).
    qApp->installEventFilter(this);
}

void frmMain::menuItemClicked(QAction *item)
{
    // A script, too, finds every edit made in the design view before it.
    const QPointer<QAction> pressed(item);
    // When runAfterDesignWait takes the click, it returns true and later calls this method again
    // with the same action; the QPointer turns null if the action is deleted in between (for
    // example by unloadMenuItem), and that call then does nothing.
    if (runAfterDesignWait([this, pressed] {
            if (pressed)
                menuItemClicked(pressed);
        }))
        return;
    letHeldKeysIn();
    // The action may also be gone after the held keys are let in.
    if (!pressed)
        return;
    // Items from the table carry their own row.
    const MenuEntry *entry = entryOf(item);
    // An element another part added to an indexed item (the languages of the
    // Language menu) takes the route of element 0, as loaded elements do.
    if (!entry && MenuElements::indexOf(item) > 0)
        entry = entryOf(menuElement(item->objectName(), 0));
    // Actions with no row, and added elements whose element 0 has none, do nothing.
    if (!entry)
        return;
    // A check mark changes only where a handler changes it.
    if (item->isCheckable()) {
        // Qt has already flipped the mark of a checkable action before triggered arrives; flipping
        // it back with signals blocked means a checked item that is clicked is still checked when
        // its handler runs.
        const QSignalBlocker blocker(item);
        item->setChecked(!item->isChecked());
    }
    switch (entry->route) {
    // The command is looked up from the action itself, not from the table entry.
    case MenuRoute::Command: ExecEntry(m_commands->commandOf(item)); break;
    // Handlers are found by the entry's name and get the clicked element's index.
    case MenuRoute::Other: runOtherMenuHandler(*entry, MenuElements::indexOf(item)); break;
    case MenuRoute::Toolbars: tb_Click(MenuElements::indexOf(item)); break;
    case MenuRoute::None:
    case MenuRoute::WindowList: break;
    }
}

// Linear search by exact, case-sensitive name; each row sets exactly one of the indexed and plain
// members, and the returned pointer points into a static array that lives for the whole run. An
// unknown name gives null.
const frmMain::OtherMenuHandler *frmMain::otherMenuHandler(const char *name)
{
    static const OtherMenuHandler kHandlers[] = {
        {"mnuRefreshlook", nullptr, &frmMain::mnuRefreshlook_Click},
        {"mnuComment", nullptr, &frmMain::mnuComment_Click},
        {"mnuUncomment", nullptr, &frmMain::mnuUncomment_Click},
        {"mnuBM", nullptr, &frmMain::mnuBM_Click},
        {"mnuBMU", nullptr, &frmMain::mnuBMU_Click},
        {"mnuBMN", nullptr, &frmMain::mnuBMN_Click},
        {"mnuBMP", nullptr, &frmMain::mnuBMP_Click},
        {"mnuRecent", nullptr, &frmMain::mnuRecent_Click},
        {"mnuReopen", nullptr, &frmMain::mnuReopen_Click},
        {"mnuEditScript", &frmMain::mnuEditScript_Click, nullptr},
        {"mnuLook", &frmMain::mnuLook_Click, nullptr},
        {"mnuAutoLookup", nullptr, &frmMain::mnuAutoLookup_Click},
        {"mnuViewIndentation", nullptr, &frmMain::mnuViewIndentation_Click},
        {"mnuGrid", nullptr, &frmMain::mnuGrid_Click},
        {"mnuDetails", nullptr, &frmMain::mnuDetails_Click},
        {"Insert", nullptr, &frmMain::Insert_Click},
        {"InsertSub", &frmMain::InsertSub_Click, nullptr},
        {"InsertHTML", nullptr, &frmMain::InsertHTML_Click},
        {"InsOther", &frmMain::InsOther_Click, nullptr},
        {"Format", nullptr, &frmMain::Format_Click},
        {"mnuFont", nullptr, &frmMain::mnuFont_Click},
        {"mnuBold", nullptr, &frmMain::mnuBold_Click},
        {"mnuItalic", nullptr, &frmMain::mnuItalic_Click},
        {"mnuUnderline", nullptr, &frmMain::mnuUnderline_Click},
        {"FormatSub", &frmMain::FormatSub_Click, nullptr},
        {"mnuFR", nullptr, &frmMain::mnuFR_Click},
        {"Table", nullptr, &frmMain::Table_Click},
        {"TableSub", &frmMain::TableSub_Click, nullptr},
        {"D2D", nullptr, &frmMain::D2D_Click},
        {"D2DSub", &frmMain::D2DSub_Click, nullptr},
        {"LangCommand", &frmMain::LangCommand_Click, nullptr},
        {"lang", &frmMain::lang_Click, nullptr},
        {"mnuLangEdit", nullptr, &frmMain::mnuLangEdit_Click},
        {"task", &frmMain::task_Click, nullptr},
        {"note", &frmMain::note_Click, nullptr},
        {"Plugin", &frmMain::Plugin_Click, nullptr},
        {"mnuScriptsSub", &frmMain::mnuScriptsSub_Click, nullptr},
        {"mnuRefreshScripts", nullptr, &frmMain::mnuRefreshScripts_Click},
        {"mnuZ", &frmMain::mnuZ_Click, nullptr},
        {"mnuViewF", &frmMain::mnuViewF_Click, nullptr},
        {"genhelp", nullptr, &frmMain::genhelp_Click},
        {"mnuQst", nullptr, &frmMain::mnuQst_Click},
        {"mnuSubFolder", nullptr, &frmMain::mnuSubFolder_Click},
        {"mnuHelpChm", nullptr, &frmMain::mnuHelpChm_Click},
        {"mnuHWebsite", nullptr, &frmMain::mnuHWebsite_Click},
        {"mnuCredits", nullptr, &frmMain::mnuCredits_Click},
    };
    for (const OtherMenuHandler &handler : kHandlers) {
        if (std::strcmp(handler.name, name) == 0)
            return &handler;
    }
    return nullptr;
}

// An indexed handler takes precedence; menuOpened passes -1 as the index. Names without a handler
// are ignored silently.
void frmMain::runOtherMenuHandler(const MenuEntry &entry, int index)
{
    const OtherMenuHandler *handler = otherMenuHandler(entry.name);
    if (!handler)
        return;
    if (handler->indexed)
        (this->*handler->indexed)(index);
    else
        (this->*handler->plain)();
}

void frmMain::mnuRefreshlook_Click()
{
    Refresh_lookup_Folder();
}

void frmMain::mnuComment_Click()
{
    // Only a document window is commented; any other active child is left alone.
    if (auto *document = qobject_cast<frmDoc *>(activeChild()))
        document->CommentBlock();
}

void frmMain::mnuUncomment_Click()
{
    if (auto *document = qobject_cast<frmDoc *>(activeChild()))
        document->UncommentBlock();
}

// Shared by the bookmark items: the command goes to the active document's source view, and nothing
// happens when the active child is not a document.
void frmMain::runSourceViewCommand(int command)
{
    if (auto *document = qobject_cast<frmDoc *>(activeChild()))
        document->rt()->ExecuteCmd(command);
}

void frmMain::mnuBM_Click()
{
    runSourceViewCommand(SourceView::CmdToggleBookmark);
}

void frmMain::mnuBMU_Click()
{
    runSourceViewCommand(SourceView::CmdClearBookmarks);
}

void frmMain::mnuBMN_Click()
{
    runSourceViewCommand(SourceView::CmdNextBookmark);
}

void frmMain::mnuBMP_Click()
{
    runSourceViewCommand(SourceView::CmdPreviousBookmark);
}

void frmMain::Plugin_Click(int Index)
{
    PluginMenu::Plugin_Click(*this, Index);
}

void frmMain::mnuScriptsSub_Click(int Index)
{
    ScriptMenus::mnuScriptsSub_Click(*this, Index);
}

void frmMain::mnuEditScript_Click(int Index)
{
    ScriptMenus::mnuEditScript_Click(*this, Index);
}

void frmMain::mnuRefreshScripts_Click()
{
    ScriptMenus::mnuRefreshScripts_Click(*this);
}

// Runs when a top-level menu is about to show, so its handler can refresh the items before they
// appear; only the Command and Other routes act, and an Other handler gets index -1.
void frmMain::menuOpened(QMenu *menu)
{
    const MenuEntry *entry = entryOf(menu);
    if (!entry)
        return;
    if (entry->route == MenuRoute::Command)
        ExecEntry(m_commands->commandOf(menu->menuAction()));
    else if (entry->route == MenuRoute::Other)
        runOtherMenuHandler(*entry, -1);
}

QAction *frmMain::menuElement(const QString &name, int index) const
{
    // Null until buildMenus has created the element store.
    return m_elements ? m_elements->element(name, index) : nullptr;
}

// Adds element `index` of an item array after its existing elements, for example ResetRunMenu
// loading "LangCommand" element 2. It fails with null when element 0 is missing or not in a QMenu,
// when the index is 0 or less, or when that element already exists; m_notMenus is cleared even
// then.
QAction *frmMain::loadMenuItem(const QString &name, int index, const QString &caption)
{
    m_notMenus.clear();
    QAction *first = menuElement(name, 0);
    auto *menu = first ? qobject_cast<QMenu *>(first->parent()) : nullptr;
    if (!menu || index <= 0 || menuElement(name, index))
        return nullptr;
    auto *item = new QAction(caption, menu);
    // The caption "-" makes a separator, matching the table's separators.
    if (caption == QLatin1String("-"))
        item->setSeparator(true);
    item->setObjectName(name);
    item->setProperty("Index", index);
    // Copying element 0's row and check box makes menuItemClicked route the new element exactly
    // like element 0.
    item->setProperty(kRowProperty, first->property(kRowProperty));
    item->setCheckable(first->isCheckable());
    // After the last element of the item.
    if (!m_elements->append(item)) {
        // The menu owns the new action, so it must be deleted here when the store refuses it.
        delete item;
        return nullptr;
    }
    connect(item, &QAction::triggered, this, [this, item] { menuItemClicked(item); });
    return item;
}

bool frmMain::unloadMenuItem(const QString &name, int index)
{
    // Element 0 cannot be removed; this gives false for any index of 0 or less, before buildMenus,
    // or when the store has no such element.
    return index > 0 && m_elements && m_elements->remove(name, index);
}

void frmMain::fillWindowList(QMenu *list)
{
    // clear() deletes the previous list's actions, which the menu owns, before one item per
    // document window is added.
    list->clear();
    for (QMdiSubWindow *child : m_mdi->subWindowList()) {
        QAction *item = list->addAction(child->windowTitle());
        item->setCheckable(true);
        item->setChecked(child == m_mdi->activeSubWindow());
        // Held by QPointer so that choosing a window closed while the menu was open does nothing.
        QPointer<QMdiSubWindow> window = child;
        connect(item, &QAction::triggered, this, [this, window] {
            if (window)
                m_mdi->setActiveSubWindow(window);
        });
    }
}

// Replaces the active document's text with one block per named, non-separator action: its name,
// its caption without '&', and an ExecM line with the raw caption. An action "mnuBM" with text
// "&Toggle" gives "mnuBM", "Toggle", then frmMain.ExecM "&Toggle"; blocks are separated by a blank
// line with CRLF endings. Without an active document nothing happens.
void frmMain::PrintMenus()
{
    auto *document = qobject_cast<frmDoc *>(activeChild());
    if (!document)
        return;
    QStringList blocks;
    const auto table = MenuTable();
    for (QAction *item : menuBar()->findChildren<QAction *>()) {
        if (item->objectName().isEmpty() || item->isSeparator() || item->text() == QLatin1String("-"))
            continue;
        QString caption = item->text();
        caption.remove(QLatin1Char('&'));
        blocks << item->objectName() + QStringLiteral("\r\n") + caption + QStringLiteral("\r\nfrmMain.ExecM \"")
                      + item->text() + QLatin1Char('"');
    }
    document->rt()->SetText(blocks.join(QStringLiteral("\r\n\r\n")));
}

void frmMain::SaveListBox(QObject *theList, const QString &directory)
{
    // Any object that is not a QListWidget is ignored.
    auto *list = qobject_cast<QListWidget *>(theList);
    if (!list)
        return;
    QString lines;
    // Each item's text is followed by CRLF, and the lines are written as UTF-8 to the given path;
    // an empty list writes an empty file.
    for (int i = 0; i < list->count(); ++i)
        lines += list->item(i)->text() + QStringLiteral("\r\n");
    WholeFileWriter::writeFile(directory, lines.toUtf8());
}

// Installed on the whole application, so it sees events for every object, including ones in other
// windows; those are passed on untouched.
bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        auto *widget = qobject_cast<QWidget *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        // Accepting the override makes Qt deliver the key to the focused view instead of firing a
        // menu shortcut, so Ctrl+C in an editable source view copies there; read-only views still
        // let the shortcut run.
        if (widget && widget->window() == this && isEditingKey(key) && insideEditingView(widget)) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != this)
            break;
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Status panels are numbered 1 to 6 and map to m_statusPanels[0] to [5]; a left click on
        // one is consumed and reported with the global position.
        for (int panel = 1; panel <= 6; ++panel) {
            if (watched == m_statusPanels[panel - 1] && mouse->button() == Qt::LeftButton) {
                stBar_PanelClick(panel, mouse->globalPosition().toPoint());
                return true;
            }
        }
        if (mouse->button() == Qt::RightButton) {
            // A right click anywhere inside one of the bands, found by walking up to the main
            // window, is consumed and passed to cbMain_MouseDown with button value 2.
            for (QWidget *w = widget; w && w != this; w = w->parentWidget()) {
                if (std::find(std::begin(m_bands), std::end(m_bands), w) != std::end(m_bands)) {
                    cbMain_MouseDown(2, mouse->globalPosition().toPoint());
                    return true;
                }
            }
        }
        break;
    }
    default: break;
    }
    // Every other event continues through the base class.
    return QMainWindow::eventFilter(watched, event);
}

} // namespace Dalvex
