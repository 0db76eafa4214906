#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QWidget;

namespace Dalvex {

// The elements of the menu bar's indexed items (actions that share a control
// name and differ by their "Index" property). The elements of an item live in
// the menu of its element 0; each such menu is indexed once and the index is
// kept while elements come and go through `append` and `remove`, so finding,
// adding and removing an element does not walk the menu. An action added to
// or taken out of an indexed menu any other way makes the menu's index start
// over at the next look-up.
class MenuElements : public QObject
{
public:
    explicit MenuElements(QWidget *menuBar, QObject *parent = nullptr);

    // The element `name`(index), or null.
    QAction *element(const QString &name, int index);
    // Puts the new element `item` (its name and "Index" set) after the element
    // of its item that stands last in element 0's menu; false when the item
    // has no element 0 in a menu.
    bool append(QAction *item);
    // Deletes element `name`(index); false when there is none.
    bool remove(const QString &name, int index);

    // The "Index" of a menu item; -1 for an item that is no element.
    static int indexOf(const QAction *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Item {
        QPointer<QAction> first;
        QPointer<QMenu> menu;
        QHash<int, QPointer<QAction>> byIndex;
    };
    // The index of item `name`, made when needed; null when it has no element 0 in a menu.
    Item *indexed(const QString &name);
    void forget(const QObject *menu);

    QPointer<QWidget> m_menuBar;
    QHash<QString, Item> m_items;
    // Set while `append` and `remove` change a menu: their changes keep the index.
    bool m_changing = false;
};

} // namespace Dalvex
