#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Tarvik {

class frmMain;
struct BinaryEditorState;

// The find dialog: collects the search text and options, hands them to the
// main window's search and keeps them for its next showing when confirmed.
// "&OK", Esc and the title bar's close button close it alike, without a
// search.
class frmFind : public QDialog
{
    Q_OBJECT
public:
    frmFind(BinaryEditorState &state, frmMain &main, QWidget *parent = nullptr);

    Q_INVOKABLE void cmdFind_Click();
    Q_INVOKABLE void cmdFindNext_Click();
    Q_INVOKABLE void cmdOK_Click();

    QLineEdit *strFindText() const { return m_text; }
    QRadioButton *characterOption() const { return m_character; }
    QRadioButton *hexOption() const { return m_hex; }
    QCheckBox *matchCase() const { return m_matchCase; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CopyFindSettingsToMain();
    void optType_Click();

    BinaryEditorState &m_state;
    frmMain &m_main;
    QLineEdit *m_text = nullptr;
    QRadioButton *m_character = nullptr;
    QRadioButton *m_hex = nullptr;
    QCheckBox *m_matchCase = nullptr;
    bool m_closing = false;
};

} // namespace Tarvik
