#pragma once

#include <QImage>
#include <QWidget>

namespace Tarvik {

// A pane that shows its own persistent picture (the hex pane, the character
// pane, the offset column and the column header) and reports pointer
// releases in the coordinates of its inner area.
class PaneWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PaneWidget(int border, QWidget *parent = nullptr);

    QImage &picture() { return m_picture; }
    const QImage &picture() const { return m_picture; }
    // Sizes the pane and its picture (the border included).
    void setPaneGeometry(const QRect &rect);
    int border() const { return m_border; }

signals:
    void released(int button, double x, double y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
    int m_border = 0;
};

} // namespace Tarvik
