#pragma once

#include "platform/ListView.h"

#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

namespace TestSupport {

// Fills a list with rows of these texts and selects row `selected` (-1: none).
inline void fillList(ListView *list, const QStringList &rows, int selected)
{
    list->clear();
    for (const QString &row : rows)
        list->addItem(row);
    if (selected >= 0)
        list->setCurrentItem(list->topLevelItem(selected));
}

// A click on the check box of a row, as the user gives it.
inline void clickCheckBox(ListView *list, QTreeWidgetItem *row)
{
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualItemRect(row);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = row->text(0);
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
}

} // namespace TestSupport
