/*
 * Builds a flat list on QTreeWidget, where each row is a top-level item. The icon reference,
 * checked flag, ghosted flag and file name of a row live in custom data roles of column 0. The
 * checked flag has its own role, so it is kept while check boxes are off. edit() compares the
 * check state before and after Qt's editing to report only the user's changes.
 */
#include "platform/ListView.h"

#include "platform/ImageList.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPalette>

namespace {
// Roles past Qt::UserRole, read back by the static getters.
constexpr int kIconReferenceRole = Qt::UserRole + 1;
constexpr int kCheckedRole = Qt::UserRole + 2;
constexpr int kGhostedRole = Qt::UserRole + 3;
constexpr int kFileNameRole = Qt::UserRole + 4;
} // namespace

ListView::ListView(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, &ListView::ColumnClick);
}

void ListView::setColumns(const QStringList &headers)
{
    setColumnCount(int(headers.size()));
    setHeaderLabels(headers);
}

QTreeWidgetItem *ListView::addItem(const QString &text)
{
    auto *item = new QTreeWidgetItem(this);
    item->setText(0, text);
    setItemChecked(item, false);
    return item;
}

QTreeWidgetItem *ListView::insertItem(int row, const QString &text)
{
    auto *item = new QTreeWidgetItem;
    item->setText(0, text);
    // The row is clamped to 0 through count, so -1 puts the row at the top and a row past the end
    // appends it.
    insertTopLevelItem(qBound(0, row, topLevelItemCount()), item);
    setItemChecked(item, false);
    return item;
}

QTreeWidgetItem *ListView::selectedItem() const
{
    QTreeWidgetItem *current = currentItem();
    if (current && current->isSelected())
        return current;
    const QList<QTreeWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void ListView::setSortState(bool sorted, int key, int order)
{
    m_sorted = sorted;
    // The key is clamped to an existing column, or 0 when there are none. Any nonzero order
    // becomes 1, which means descending.
    m_sortKey = qBound(0, key, qMax(0, columnCount() - 1));
    m_sortOrder = order == 0 ? 0 : 1;
    header()->setSortIndicatorShown(m_sorted);
    if (m_sorted)
        sortItems(m_sortKey, m_sortOrder == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void ListView::setViewStyle(int view)
{
    // Any view other than 2 becomes 3. View 2 hides the header and every column but the first.
    m_view = view == 2 ? 2 : 3;
    header()->setVisible(m_view == 3);
    for (int column = 1; column < columnCount(); ++column)
        setColumnHidden(column, m_view == 2);
}

bool ListView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    QTreeWidgetItem *item = itemFromIndex(index);
    // Only an item that already shows a check state can report a change, found by comparing its
    // state before and after Qt's edit.
    const QVariant before = item ? item->data(0, Qt::CheckStateRole) : QVariant();
    const bool handled = QTreeWidget::edit(index, trigger, event);
    // The item may be gone once the edit is over: look it up again.
    item = itemFromIndex(index);
    if (item && before.isValid() && item->data(0, Qt::CheckStateRole) != before) {
        // Keeps the stored flag in step with the box the user toggled.
        item->setData(0, kCheckedRole, item->checkState(0) == Qt::Checked);
        emit ItemCheck(item);
    }
    return handled;
}

void ListView::mousePressEvent(QMouseEvent *event)
{
    QTreeWidget::mousePressEvent(event);
    // Any button other than right or middle, extra buttons included, is reported as 1.
    const int button = event->button() == Qt::RightButton ? 2 : event->button() == Qt::MiddleButton ? 4 : 1;
    emit MouseDown(button, event->position().toPoint());
}

void ListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

bool ListView::setItemSmallIcon(QTreeWidgetItem *item, const QVariant &reference)
{
    if (!item || !m_smallIcons)
        return false;
    std::optional<QIcon> icon;
    bool isNumber = false;
    // A text that parses as an integer, like "3", counts as a position. Any other text, like
    // "open", is a key.
    const int position = reference.toString().toInt(&isNumber);
    if (reference.typeId() == QMetaType::Int || reference.typeId() == QMetaType::LongLong || isNumber)
        icon = m_smallIcons->icon(position);
    else
        icon = m_smallIcons->icon(reference.toString());
    if (!icon)
        return false;
    item->setIcon(0, *icon);
    // The reference is stored as given, so itemSmallIcon returns the caller's own variant.
    item->setData(0, kIconReferenceRole, reference);
    return true;
}

QVariant ListView::itemSmallIcon(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kIconReferenceRole) : QVariant();
}

void ListView::setItemFileName(QTreeWidgetItem *item, const QString &path)
{
    if (item)
        item->setData(0, kFileNameRole, path.isEmpty() ? QVariant() : QVariant(path));
}

QString ListView::itemFileName(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kFileNameRole).toString() : QString();
}

void ListView::setItemChecked(QTreeWidgetItem *item, bool checked)
{
    if (!item)
        return;
    item->setData(0, kCheckedRole, checked);
    // Without check boxes no check state is set, so no box appears and only the role keeps the
    // flag.
    if (m_checkboxes)
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

bool ListView::itemChecked(const QTreeWidgetItem *item)
{
    if (!item)
        return false;
    // A visible check box decides; otherwise the stored flag does.
    if (item->data(0, Qt::CheckStateRole).isValid())
        return item->checkState(0) == Qt::Checked;
    return item->data(0, kCheckedRole).toBool();
}

void ListView::setItemGhosted(QTreeWidgetItem *item, bool ghosted)
{
    if (!item)
        return;
    item->setData(0, kGhostedRole, ghosted);
    const QBrush brush = ghosted ? QApplication::palette().brush(QPalette::Button) : QBrush();
    // An item not yet in a view falls back to its own column count.
    const int columns = item->treeWidget() ? item->treeWidget()->columnCount() : item->columnCount();
    for (int column = 0; column < columns; ++column)
        item->setForeground(column, brush);
}

bool ListView::itemGhosted(const QTreeWidgetItem *item)
{
    return item && item->data(0, kGhostedRole).toBool();
}
