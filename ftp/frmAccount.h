#pragma once

#include <QDialog>
#include <QPointer>

class ListView;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

namespace Dalvex {

// "Setup Accounts": lists the account files of the "FTP" folder, shows one
// account in its boxes, and writes, creates and deletes account files. Every
// Save writes at once and every Delete deletes at once; closing the dialog
// fills the browser's account box again, with no account selected.
class frmAccount : public QDialog
{
    Q_OBJECT
public:
    // `accountBox` is the box filled again when the dialog closes (may be null).
    explicit frmAccount(QComboBox *accountBox, QWidget *parent = nullptr);

    // Shows the dialog modal over `owner` and returns when it has closed.
    static void ShowAccounts(QWidget *owner, QComboBox *accountBox);
    // The dialog while it is shown (tests and scripts answer it).
    static frmAccount *loaded();

    void Form_Load();
    void LoadAccountList();
    void lstAccounts_Click();
    void cmdNew_Click();
    bool cmdSave_Click();
    void cmdOK_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();

    ListView *lstAccounts = nullptr;
    QLineEdit *txtConnect = nullptr;
    QLineEdit *txtURL = nullptr;
    QLineEdit *txtUserName = nullptr;
    QLineEdit *txtPassword = nullptr;
    QLineEdit *txtPort = nullptr;
    QCheckBox *chkAnonym = nullptr;
    QPushButton *cmdNew = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    // The file a row stands for.
    static QString rowFileName(const QTreeWidgetItem *row);

public slots:
    void done(int result) override;

private:
    void buildControls();
    // The checks of Save: fills in an anonymous login, then refuses what
    // cannot be stored, with its message. The port as a number when all pass.
    bool checkFields(int &port);
    void selectRowOf(const QString &fileName);

    QPointer<QComboBox> m_accountBox;
    bool m_filling = false;
};

// The port box's text as a whole number in the user's number format,
// rounded, halves to the even neighbour; false when it is no number.
bool ConvertPortText(const QString &text, int &port);

} // namespace Dalvex
