#include "platform/ListView.h"

#include "platform/ImageList.h"

#include <QApplication>
#include <QPalette>

namespace {
constexpr int kIconReferenceRole = Qt::UserRole + 1;
constexpr int kCheckedRole = Qt::UserRole + 2;
constexpr int kGhostedRole = Qt::UserRole + 3;
} // namespace

ListView::ListView(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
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

bool ListView::setItemSmallIcon(QTreeWidgetItem *item, const QVariant &reference)
{
    if (!item || !m_smallIcons)
        return false;
    std::optional<QIcon> icon;
    bool isNumber = false;
    const int position = reference.toString().toInt(&isNumber);
    if (reference.typeId() == QMetaType::Int || reference.typeId() == QMetaType::LongLong || isNumber)
        icon = m_smallIcons->icon(position);
    else
        icon = m_smallIcons->icon(reference.toString());
    if (!icon)
        return false;
    item->setIcon(0, *icon);
    item->setData(0, kIconReferenceRole, reference);
    return true;
}

QVariant ListView::itemSmallIcon(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kIconReferenceRole) : QVariant();
}

void ListView::setItemChecked(QTreeWidgetItem *item, bool checked)
{
    if (!item)
        return;
    item->setData(0, kCheckedRole, checked);
    if (m_checkboxes)
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

bool ListView::itemChecked(const QTreeWidgetItem *item)
{
    if (!item)
        return false;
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
    const int columns = item->treeWidget() ? item->treeWidget()->columnCount() : item->columnCount();
    for (int column = 0; column < columns; ++column)
        item->setForeground(column, brush);
}

bool ListView::itemGhosted(const QTreeWidgetItem *item)
{
    return item && item->data(0, kGhostedRole).toBool();
}
