#pragma once

#include <QDialog>

class ListView;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;
class SourceView;

namespace Dalvex {

class LanguageHost;

// "Add Command": edits one Run command of the language open in the Edit
// Language dialog, working directly on the rows of that dialog's command
// list (row text: the menu name; second column: the command lines, joined
// by CR LF). Nothing reaches a file until the Edit Language dialog saves.
class frmLangOptions : public QDialog
{
    Q_OBJECT
public:
    // `commands` is the Edit Language dialog's command list; `owner` the
    // window it opens over; the host (none: no help) shows the help page.
    frmLangOptions(LanguageHost *host, ListView *commands, QWidget *owner);

    // "new" (no row) and "edit" show the dialog modal and return when it has
    // closed; "delete" removes the row at once, asking nothing. The word is
    // taken in any letter case.
    Q_INVOKABLE void DoAction(const QString &action, QTreeWidgetItem *row = nullptr);

    // The dialog while it is shown (tests and scripts answer it).
    static frmLangOptions *loaded();

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

    QLineEdit *txtCommand = nullptr;
    SourceView *txtCom = nullptr;
    QPushButton *cmdHelp = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void buildControls();

    LanguageHost *m_host = nullptr;
    ListView *m_commands = nullptr;
    QTreeWidgetItem *m_row = nullptr;
    QString m_mode;
};

} // namespace Dalvex
