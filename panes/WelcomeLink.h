#pragma once

#include <QLabel>

namespace Dalvex {

// One of the welcome dialog's "other tasks" links: blue and underlined, red
// while it has the keyboard focus; a click, Enter or Space activates it.
class WelcomeLink : public QLabel
{
    Q_OBJECT
public:
    WelcomeLink(const QString &caption, int command, QWidget *parent = nullptr);

    int command() const { return m_command; }
    // The colour the caption is drawn in now ("#0000ff" or "#ff0000").
    QString colorName() const { return m_color; }
    QString caption() const { return m_caption; }

signals:
    void activated(int command);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void paintCaption(const QString &color);

    QString m_caption;
    QString m_color;
    int m_command;
};

} // namespace Dalvex
