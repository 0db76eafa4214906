// The assistant pane's Tasks, Notes and Recent pages: their side toolbars,
// the list menus of the pop-up menu, and the task and note lists' sorting,
// opening, adding, deleting and ticking. The rows themselves are made and
// filled by the task and note editors.
#include "panes/frmOutput.h"

#include "core/TextFiles.h"
#include "platform/ListView.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QToolBar>

namespace Dalvex {

namespace {

const QString kListToolTip = QStringLiteral(
    " Double Click An Item To Edit. Click A Column To Sort. Right Click For Context Menu");

QAction *addButton(QToolBar *bar, const QString &key, const QString &toolTip, QStyle::StandardPixmap picture)
{
    // The key is stored in the action's data; the actionTriggered handlers read it back to choose
    // the button's work, and it also ends the object name after the bar's name and '_'.
    QAction *button = bar->addAction(QApplication::style()->standardIcon(picture), toolTip);
    button->setObjectName(bar->objectName() + QLatin1Char('_') + key);
    button->setData(key);
    button->setToolTip(toolTip);
    return button;
}

// The list toolbars: new, edit and delete at positions 1, 3 and 5.
void addListButtons(QToolBar *bar, const QString &newTip, const QString &editTip, const QString &deleteTip)
{
    // The separators put new, edit and delete at positions 1, 3 and 5, so buttonKey(bar, Index * 2
    // + 1) maps menu items 0, 1 and 2 onto them.
    addButton(bar, QStringLiteral("new"), newTip, QStyle::SP_FileIcon);
    bar->addSeparator();
    addButton(bar, QStringLiteral("edit"), editTip, QStyle::SP_DialogOpenButton);
    bar->addSeparator();
    addButton(bar, QStringLiteral("del"), deleteTip, QStyle::SP_DialogDiscardButton);
}

// The key of the toolbar button at `position` (from 1); "" when there is none.
QString buttonKey(const QToolBar *bar, int position)
{
    // actions() counts separators too; a separator's empty data gives "", as a position out of
    // range does.
    const QList<QAction *> buttons = bar->actions();
    return position >= 1 && position <= buttons.size() ? buttons.at(position - 1)->data().toString() : QString();
}

} // namespace

void frmOutput::buildListBars()
{
    addListButtons(m_tbTasks, QStringLiteral("New Task"), QStringLiteral("Open Task"), QStringLiteral("Delete Task"));
    addListButtons(m_tbNotes, QStringLiteral("New Note"), QStringLiteral("Open Note"), QStringLiteral("Delete Note"));
    // The Recent bar has no separators; its keys open, rem and remall go to tbRec_ButtonClick.
    addButton(m_tbRec, QStringLiteral("open"), QStringLiteral("Open Selected File"), QStyle::SP_DialogOpenButton);
    addButton(m_tbRec, QStringLiteral("rem"), QStringLiteral("Remove Selected File"), QStyle::SP_DialogDiscardButton);
    addButton(m_tbRec, QStringLiteral("remall"), QStringLiteral("Remove All Entries"), QStyle::SP_TrashIcon);
    connect(m_tbTasks, &QToolBar::actionTriggered, this,
            [this](QAction *button) { tbTasks_ButtonClick(button->data().toString()); });
    connect(m_tbNotes, &QToolBar::actionTriggered, this,
            [this](QAction *button) { tbNotes_ButtonClick(button->data().toString()); });
    connect(m_tbRec, &QToolBar::actionTriggered, this,
            [this](QAction *button) { tbRec_ButtonClick(button->data().toString()); });

    // Only the task and note lists get the tooltip and the pop-up menu; the Recent list gets
    // neither.
    for (ListView *list : {m_lstTodo, m_lstNotes}) {
        list->setToolTip(kListToolTip);
        connect(list, &ListView::MouseDown, this,
                [this, list](int button, const QPoint &pos) { listMouseDown(list, button, pos); });
    }
    connect(m_lstTodo, &ListView::DblClick, this, &frmOutput::lstTodo_DblClick);
    connect(m_lstNotes, &ListView::DblClick, this, &frmOutput::lstNotes_DblClick);
    connect(m_lstRec, &ListView::DblClick, this, &frmOutput::lstRec_DblClick);
    connect(m_lstTodo, &ListView::ColumnClick, this, &frmOutput::lstTodo_ColumnClick);
    connect(m_lstNotes, &ListView::ColumnClick, this, &frmOutput::lstNotes_ColumnClick);
    // Ticking a task row hands "check" and that row to the task editor.
    connect(m_lstTodo, &ListView::ItemCheck, this,
            [this](QTreeWidgetItem *row) { m_host.taskAction(QStringLiteral("check"), row); });
}

void frmOutput::buildListMenus(QMenu *viewStyle)
{
    QAction *details = viewStyle->addAction(QStringLiteral("&View Item Details"));
    details->setObjectName(QStringLiteral("mnuDetails"));
    connect(details, &QAction::triggered, this, &frmOutput::mnuDetails_Click);
    QAction *plain = viewStyle->addAction(QStringLiteral("&View Item List"));
    plain->setObjectName(QStringLiteral("mnuList"));
    connect(plain, &QAction::triggered, this, &frmOutput::mnuList_Click);

    // The separator and the Tasks and Notes submenus are added to the view menu; listMouseDown
    // shows the submenu that fits the list clicked.
    m_mnuBreak = m_mnuView->addSeparator();
    m_mnuBreak->setObjectName(QStringLiteral("mnuBreak"));
    m_mnuSTasks = m_mnuView->addMenu(QStringLiteral("&Tasks"));
    m_mnuSTasks->setObjectName(QStringLiteral("mnuSTasks"));
    m_mnuSNotes = m_mnuView->addMenu(QStringLiteral("&Notes"));
    m_mnuSNotes->setObjectName(QStringLiteral("mnuSNotes"));
    const QStringList tasks{QStringLiteral("&Add Task"), QStringLiteral("&Open && Edit Task"),
                            QStringLiteral("&Delete Task")};
    // "&&" shows as one literal ampersand in the menu text.
    const QStringList notes{QStringLiteral("&Add Note"), QStringLiteral("&Open &&Edit Note"),
                            QStringLiteral("&Delete Note")};
    // Each menu item passes its own index, 0 to 2, matching its object name mnuT0..mnuT2 or
    // mnuN0..mnuN2.
    for (int i = 0; i < 3; ++i) {
        QAction *task = m_mnuSTasks->addAction(tasks.at(i));
        task->setObjectName(QStringLiteral("mnuT%1").arg(i));
        connect(task, &QAction::triggered, this, [this, i] { mnuT_Click(i); });
        QAction *note = m_mnuSNotes->addAction(notes.at(i));
        note->setObjectName(QStringLiteral("mnuN%1").arg(i));
        connect(note, &QAction::triggered, this, [this, i] { mnuN_Click(i); });
    }
}

void frmOutput::mnuT_Click(int Index)
{
    loadLists();
    // Example: Index 1 gives position 3, the "edit" button; an index outside 0 to 2 gives "",
    // which listButton ignores.
    tbTasks_ButtonClick(buttonKey(m_tbTasks, Index * 2 + 1));
}

void frmOutput::mnuN_Click(int Index)
{
    loadLists();
    tbNotes_ButtonClick(buttonKey(m_tbNotes, Index * 2 + 1));
}

void frmOutput::tbTasks_ButtonClick(const QString &key)
{
    // Every list handler loads the lists first, so a list is filled before anything acts on it.
    loadLists();
    listButton(m_lstTodo, &PaneHost::taskAction, key);
}

void frmOutput::tbNotes_ButtonClick(const QString &key)
{
    loadLists();
    listButton(m_lstNotes, &PaneHost::noteAction, key);
}

void frmOutput::lstTodo_DblClick()
{
    loadLists();
    listDblClick(m_lstTodo, &PaneHost::taskAction);
}

void frmOutput::lstNotes_DblClick()
{
    loadLists();
    listDblClick(m_lstNotes, &PaneHost::noteAction);
}

void frmOutput::lstTodo_ColumnClick(int column)
{
    loadLists();
    sortByColumn(m_lstTodo, column);
}

void frmOutput::lstNotes_ColumnClick(int column)
{
    loadLists();
    sortByColumn(m_lstNotes, column);
}

void frmOutput::mnuDetails_Click()
{
    loadLists();
    // 3 is the report view with columns; mnuList_Click uses 2 for the plain list.
    m_lstTodo->setViewStyle(3);
    m_lstNotes->setViewStyle(3);
}

void frmOutput::mnuList_Click()
{
    loadLists();
    m_lstTodo->setViewStyle(2);
    m_lstNotes->setViewStyle(2);
}

// Sorting is turned on for the clicked column; order 0 becomes 1 and any other order becomes 0.
void frmOutput::sortByColumn(ListView *list, int column)
{
    // One direction per list, flipped by a click on any column.
    list->setSortState(true, column, list->sortOrder() == 0 ? 1 : 0);
}

void frmOutput::listDblClick(ListView *list, EditorAction editor)
{
    // On an empty list a double-click opens the editor for a new row, with no row given.
    if (list->topLevelItemCount() == 0) {
        (m_host.*editor)(QStringLiteral("new"), nullptr);
        return;
    }
    QTreeWidgetItem *row = list->selectedItem();
    // No selection, or a row whose first column is blank, does nothing.
    if (!row || TrimBlanks(row->text(0)).isEmpty())
        return;
    (m_host.*editor)(QStringLiteral("edit"), row);
}

void frmOutput::listButton(ListView *list, EditorAction editor, const QString &key)
{
    if (key == QLatin1String("new")) {
        (m_host.*editor)(QStringLiteral("new"), nullptr);
    } else if (key == QLatin1String("edit")) {
        // Unlike a double-click, edit on an empty list does nothing rather than opening a new row.
        if (list->topLevelItemCount() > 0)
            listDblClick(list, editor);
    } else if (key == QLatin1String("del")) {
        // Deleting the item takes it out of its tree; with nothing selected this deletes a null
        // pointer, which does nothing.
        delete list->selectedItem();
    }
}

void frmOutput::listMouseDown(ListView *list, int button, const QPoint &pos)
{
    // Any mouse button first makes the row under the pointer current, so the menu then acts on
    // that row.
    if (QTreeWidgetItem *row = list->itemAt(pos))
        list->setCurrentItem(row);
    // Only button 2 opens the pop-up menu.
    if (button != 2)
        return;
    m_mnuSTasks->menuAction()->setVisible(list == m_lstTodo);
    m_mnuSNotes->menuAction()->setVisible(list == m_lstNotes);
    m_mnuBreak->setVisible(true);
    // The pointer position is relative to the list's viewport, so it is mapped to global
    // coordinates for the pop-up.
    m_mnuView->popup(list->viewport()->mapToGlobal(pos));
}

} // namespace Dalvex
