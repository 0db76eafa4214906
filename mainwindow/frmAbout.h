#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;

namespace Dalvex {

class LabelControl;

// The About window: the program's title and version, with the way to the
// credits, the licence, the web site and the system information tool. Enter
// closes it; Esc opens the credits.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    // Starts the desktop's system information tool, or says it is missing.
    Q_INVOKABLE void StartSysInfo();
    // The tools looked for on PATH, in this order.
    static QStringList systemInfoTools();

    QLabel *lblTitle() const { return m_lblTitle; }
    QLabel *lblVersion() const { return m_lblVersion; }
    QPushButton *cmdOK() const { return m_cmdOK; }
    QPushButton *cmdCred() const { return m_cmdCred; }
    QList<LabelControl *> lblLicense() const { return m_lblLicense; }

    void cmdCred_Click();
    void cmdLic_Click();
    void cmdSysInfo_Click();
    void cmdOK_Click();
    void cmdWeb_Click();
    void Image1_Click();
    void lblLicense_Click(int Index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();

    QLabel *m_Image1 = nullptr;
    QLabel *m_lblTitle = nullptr;
    QLabel *m_lblVersion = nullptr;
    QList<LabelControl *> m_lblLicense;
    QPushButton *m_cmdCred = nullptr;
    QPushButton *m_cmdWeb = nullptr;
    QPushButton *m_cmdLic = nullptr;
    QPushButton *m_cmdSysInfo = nullptr;
    QPushButton *m_cmdOK = nullptr;
};

} // namespace Dalvex
