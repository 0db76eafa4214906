#pragma once

#include <QTreeWidget>
#include <QVariant>

class ImageList;

// A report-style list: rows of a text and sub-items, each row with an
// optional small icon (named by position or key in the list's image list), a
// check state, and a ghosted look. It sorts only when told (a sorted flag, a
// key column and an order, rows compared by their text), and shows either the
// report (view 3) or a plain list of the rows' texts (view 2).
class ListView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit ListView(QWidget *parent = nullptr);

    void setColumns(const QStringList &headers);

    void setCheckboxes(bool on) { m_checkboxes = on; }
    bool checkboxes() const { return m_checkboxes; }

    void setSmallIcons(const ImageList *images) { m_smallIcons = images; }
    const ImageList *smallIcons() const { return m_smallIcons; }

    QTreeWidgetItem *addItem(const QString &text);
    // A new row at `row` (0 = the top).
    QTreeWidgetItem *insertItem(int row, const QString &text);
    // The selected row: the current one when it is selected, else the first
    // selected; null when none is.
    QTreeWidgetItem *selectedItem() const;

    // A position (number) or a key (text); false when the image list does
    // not hold that picture, in which case the item keeps no icon.
    bool setItemSmallIcon(QTreeWidgetItem *item, const QVariant &reference);
    // The position or key the item's icon was set with; invalid when none.
    static QVariant itemSmallIcon(const QTreeWidgetItem *item);

    // The file a row stands for, where its texts cannot spell the name: a
    // name that is not UTF-8, held with its own bytes (NativeFileName.h)
    // while the texts show it as Qt does. "" when the row has none.
    void setItemFileName(QTreeWidgetItem *item, const QString &path);
    static QString itemFileName(const QTreeWidgetItem *item);

    void setItemChecked(QTreeWidgetItem *item, bool checked);
    static bool itemChecked(const QTreeWidgetItem *item);

    // Shown greyed, in the button-face colour.
    void setItemGhosted(QTreeWidgetItem *item, bool ghosted);
    static bool itemGhosted(const QTreeWidgetItem *item);

    // The sort state: while `sorted`, rows are ordered by the text of column
    // `key` (from 0), ascending for order 0 and descending for order 1.
    void setSortState(bool sorted, int key, int order);
    bool sorted() const { return m_sorted; }
    int sortKey() const { return m_sortKey; }
    int sortOrder() const { return m_sortOrder; }

    // 3: the report with its column headers; 2: the rows' texts only.
    void setViewStyle(int view);
    int viewStyle() const { return m_view; }

signals:
    // A column header was clicked (column from 0).
    void ColumnClick(int column);
    // The list was double-clicked, over a row or not.
    void DblClick();
    // A mouse button went down over the list: 1 left, 2 right, 4 middle;
    // `pos` in the list's viewport.
    void MouseDown(int button, const QPoint &pos);
    // The user changed a row's check box (a click or Space); changes made by
    // code are not reported.
    void ItemCheck(QTreeWidgetItem *item);

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    const ImageList *m_smallIcons = nullptr;
    bool m_checkboxes = false;
    bool m_sorted = false;
    int m_sortKey = 0;
    int m_sortOrder = 0;
    int m_view = 3;
};
