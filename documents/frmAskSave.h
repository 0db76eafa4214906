#pragma once

#include <QDialog>

class ListView;
class QLabel;
class QPushButton;
class QTreeWidgetItem;

namespace Dalvex {

class DocumentHost;

// The save-files dialog: lists every changed document at once and saves the
// selected ones. Its answer: 6 (Yes), 7 (No) or 2 (Cancel).
class frmAskSave : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kYes = 6;
    static constexpr int kNo = 7;
    static constexpr int kCancel = 2;

    // Over the host's window, with the host's file pictures.
    explicit frmAskSave(DocumentHost *host);

    // Shows the dialog modally (through the dialog seam, where a script
    // answers "OK", "No" or "Cancel") when at least one visible document is
    // changed; 6 without showing anything when none is. After "&Yes", a document that
    // was selected but could not be saved (a failed write, a cancelled Save
    // As) stays changed and the answer is 2, so that nothing is closed.
    static int AskSave(DocumentHost *host);
    // The answer of the dialog's last use.
    static int lastAnswer();

    ListView *lstView() const { return m_lstView; }
    QLabel *lblAsk() const { return m_lblAsk; }
    QPushButton *cmdSwitch() const { return m_cmdSwitch; }
    QPushButton *cmdNo() const { return m_cmdNo; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }
    // The entry of the document in that slot, or null.
    QTreeWidgetItem *entry(int slot) const;

    Q_INVOKABLE void cmdSwitch_Click();
    Q_INVOKABLE void cmdNo_Click();
    Q_INVOKABLE void cmdCancel_Click();
    Q_INVOKABLE void Form_Load() {}

    // The close box and Esc answer Cancel.
    void reject() override;

private:
    // One entry per changed, visible document window; the number listed.
    int listChangedDocuments();
    void finish(int answer);

    DocumentHost *m_host = nullptr;
    ListView *m_lstView = nullptr;
    QLabel *m_lblAsk = nullptr;
    QPushButton *m_cmdSwitch = nullptr;
    QPushButton *m_cmdNo = nullptr;
    QPushButton *m_cmdCancel = nullptr;
};

} // namespace Dalvex
