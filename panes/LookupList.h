#pragma once

#include <QColor>
#include <QImage>
#include <QTreeWidget>

namespace Dalvex {

// The toolbox's entry list: two columns without header text (the entry and
// its kind marker, the second of width 0), a background colour and an
// optional background picture in one of six placements. Moving the pointer
// over an entry selects it; a click on an entry raises entryClicked, and a
// double click raises it once.
class LookupList : public QTreeWidget
{
    Q_OBJECT
public:
    explicit LookupList(QWidget *parent = nullptr);

    // 0 top left, 1 top right, 2 bottom left, 3 bottom right, 4 centred, 5 tiled.
    void setBackground(const QColor &color, const QImage &picture, int placement);
    QColor backgroundColor() const { return m_color; }
    int picturePlacement() const { return m_placement; }
    bool hasPicture() const { return !m_picture.isNull(); }

signals:
    void entryClicked();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void paintBackground();

    QColor m_color;
    QImage m_picture;
    int m_placement = 5;
    bool m_secondClickOfDouble = false;
};

} // namespace Dalvex
