#pragma once

#include <QTreeWidget>
#include <QVariant>

class ImageList;

// A report-style list: rows of a text and sub-items, each row with an
// optional small icon (named by position or key in the list's image list), a
// check state, and a ghosted look.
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

    // A position (number) or a key (text); false when the image list does
    // not hold that picture, in which case the item keeps no icon.
    bool setItemSmallIcon(QTreeWidgetItem *item, const QVariant &reference);
    // The position or key the item's icon was set with; invalid when none.
    static QVariant itemSmallIcon(const QTreeWidgetItem *item);

    void setItemChecked(QTreeWidgetItem *item, bool checked);
    static bool itemChecked(const QTreeWidgetItem *item);

    // Shown greyed, in the button-face colour.
    void setItemGhosted(QTreeWidgetItem *item, bool ghosted);
    static bool itemGhosted(const QTreeWidgetItem *item);

private:
    const ImageList *m_smallIcons = nullptr;
    bool m_checkboxes = false;
};
