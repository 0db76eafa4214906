/*
 * Keeps, for each indexed item name, a table from index to action for the menu holding element 0;
 * indexed() builds it on first use and forget() drops it. element() checks each hit against the
 * action's current name and Index and rebuilds the table on a mismatch. append() and remove()
 * change the menu with m_changing set and update the table themselves, while the event filter
 * drops the table of a menu changed any other way.
 */
#include "mainwindow/MenuElements.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QScopedValueRollback>

namespace Dalvex {

MenuElements::MenuElements(QWidget *menuBar, QObject *parent) : QObject(parent), m_menuBar(menuBar) {}

int MenuElements::indexOf(const QAction *item)
{
    const QVariant index = item->property("Index");
    return index.isValid() ? index.toInt() : -1;
}

MenuElements::Item *MenuElements::indexed(const QString &name)
{
    if (const auto known = m_items.find(name); known != m_items.end()) {
        // A cached entry is used only while both pointers live and its first action is still
        // element 0 of this name; otherwise it is erased and built again.
        if (known->first && known->menu && known->first->objectName() == name && indexOf(known->first) == 0)
            return &*known;
        m_items.erase(known);
    }
    if (!m_menuBar)
        return nullptr;
    QAction *first = nullptr;
    for (QAction *action : m_menuBar->findChildren<QAction *>(name)) {
        // When several actions carry Index 0, the last one found is kept.
        if (indexOf(action) == 0)
            first = action;
    }
    auto *menu = first ? qobject_cast<QMenu *>(first->parent()) : nullptr;
    if (!menu)
        return nullptr;
    Item item{first, menu, {}};
    // Of two elements with one index, the one further down the menu counts.
    for (QAction *action : menu->actions()) {
        if (action->objectName() == name)
            item.byIndex.insert(indexOf(action), action);
    }
    // Element 0 is set last, so the action found above holds index 0 even when another action in
    // the menu also has it.
    item.byIndex.insert(0, first);
    menu->installEventFilter(this);
    return &*m_items.insert(name, item);
}

void MenuElements::forget(const QObject *menu)
{
    m_items.removeIf([menu](const auto &known) { return !known.value().menu || known.value().menu == menu; });
}

QAction *MenuElements::element(const QString &name, int index)
{
    if (Item *item = indexed(name)) {
        QAction *action = item->byIndex.value(index);
        if (!action || (action->objectName() == name && indexOf(action) == index))
            return action;
        // An element renamed or renumbered where it stands: index the menu again.
        forget(item->menu);
        // forget() erased the entry that item pointed into, so the item is looked up afresh.
        item = indexed(name);
        return item ? item->byIndex.value(index).data() : nullptr;
    }
    // An item without element 0 in a menu: its elements anywhere in the menu bar.
    if (m_menuBar) {
        for (QAction *action : m_menuBar->findChildren<QAction *>(name)) {
            if (indexOf(action) == index)
                return action;
        }
    }
    return nullptr;
}

bool MenuElements::append(QAction *item)
{
    const QString name = item->objectName();
    Item *indexedItem = indexed(name);
    if (!indexedItem)
        return false;
    QMenu *menu = indexedItem->menu;
    // After the element that stands last, which is at or near the menu's end.
    const QList<QAction *> actions = menu->actions();
    QAction *before = nullptr;
    for (qsizetype i = actions.size() - 1; i >= 0; --i) {
        // Scanning from the end finds the last element; when that element ends the menu, before is
        // null and the new action is appended.
        if (actions[i] == indexedItem->first || actions[i]->objectName() == name) {
            before = actions.value(i + 1);
            break;
        }
    }
    {
        const QScopedValueRollback changing(m_changing, true);
        menu->insertAction(before, item);
    }
    indexedItem->byIndex.insert(indexOf(item), item);
    return true;
}

bool MenuElements::remove(const QString &name, int index)
{
    QAction *action = element(name, index);
    if (!action)
        return false;
    if (const auto known = m_items.find(name); known != m_items.end() && known->byIndex.value(index) == action)
        known->byIndex.remove(index);
    // Deleting the action takes it out of its menu, and the flag keeps the resulting ActionRemoved
    // event from dropping the table just updated.
    const QScopedValueRollback changing(m_changing, true);
    delete action;
    return true;
}

bool MenuElements::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_changing && (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved))
        forget(watched);
    return QObject::eventFilter(watched, event);
}

} // namespace Dalvex
