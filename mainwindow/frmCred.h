#pragma once

#include <QDialog>
#include <QList>

class QPushButton;

namespace Dalvex {

class LabelControl;

// The credits window: who made the editor, with links to their addresses.
class frmCred : public QDialog
{
    Q_OBJECT
public:
    explicit frmCred(QWidget *parent = nullptr);

    // What a link opens: a tag that starts with a web scheme ("http://",
    // "https://", any letter case) is an address, any other a mail address.
    static QString LinkTarget(const QString &tag);

    QList<LabelControl *> lblLicense() const { return m_links; }
    Q_INVOKABLE void lblLicense_Click(int Index);
    Q_INVOKABLE void cmdClose_Click();

private:
    QList<LabelControl *> m_links;
    QPushButton *m_cmdClose = nullptr;
};

} // namespace Dalvex
