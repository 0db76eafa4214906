#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;

namespace Dalvex {

// The splash window shown while the editor starts: a white, borderless
// window in the middle of the screen whose progress line the main window's
// load rewrites stage by stage. It stays above the other windows, except while
// a question of the start (a modal window of the program) waits for an
// answer: then it steps aside, and comes back once the question is answered.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    // The picture comes from `appDataFolder` (the shipped one while that
    // folder has none).
    explicit frmSplash(const QString &appDataFolder, QWidget *parent = nullptr);

    void setInfo(const QString &text);
    QString info() const;
    // Waits, answering window events, until the window has been drawn on the
    // screen, at most `ceilingMs`; whether it was drawn.
    bool waitUntilPainted(int ceilingMs);

    static const QString kFirstInfo;

signals:
    // The window was drawn for the first time.
    void firstPainted();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stepAsideFor(QWidget *window);
    void comeBackAfter(QWidget *window);

    bool m_painted = false;
    // The questions it stepped aside for, still open.
    std::vector<QPointer<QWidget>> m_asideFor;
    bool m_aside = false;
    QLabel *m_imgHead;
    QLabel *m_lblInfo;
};

} // namespace Dalvex
