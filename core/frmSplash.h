#pragma once

#include <QWidget>

class QLabel;

namespace Dalvex {

// The splash window shown while the editor starts: a white, borderless
// window in the middle of the screen whose progress line the main window's
// load rewrites stage by stage.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    void setInfo(const QString &text);
    QString info() const;

    static const QString kFirstInfo;

private:
    QLabel *m_imgHead;
    QLabel *m_lblInfo;
};

} // namespace Dalvex
