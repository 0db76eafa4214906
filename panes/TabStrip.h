#pragma once

#include <QFrame>
#include <QIcon>
#include <QList>
#include <QString>

class QTabBar;

namespace Dalvex {

// A tab strip with its tabs along the bottom edge: the pages are other
// controls laid over its face. Tabs count from 1; each carries a tag.
// Selecting a tab, by the user or from code, raises clicked() with it.
class TabStrip : public QFrame
{
    Q_OBJECT
public:
    explicit TabStrip(QWidget *parent = nullptr);

    int addTab(const QString &caption, const QString &toolTip, const QIcon &icon, const QString &tag = QString());
    struct Tab {
        QString caption, toolTip, tag;
    };
    // Adds many tabs (without icons) at once: the strip is placed and
    // painted once at the end, not once per tab.
    void addTabs(const QList<Tab> &tabs);
    bool removeTab(int index);
    int count() const;
    int selectedIndex() const;
    // Selects the tab and runs the click handling; false for a tab that does not exist.
    bool select(int index);
    QString tag(int index) const;
    QString caption(int index) const;
    QTabBar *bar() const { return m_bar; }

signals:
    void clicked(int index);
    void rightClicked(const QPoint &globalPos);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeBar();
    QTabBar *m_bar;
    bool m_selecting = false;
};

} // namespace Dalvex
