#pragma once

#include <QDialog>

class ListView;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidgetItem;

namespace Dalvex {

// What the task and note editors share: a modal dialog over the main window
// that edits one row of an assistant-pane list, with a name box, a category
// list filled from a category file, a box of several lines and OK (default)
// and Cancel. The caption follows the name box. Its `DoAction` remembers the
// action in lower case; OK refuses a blank name and then leaves the saving to
// the editor.
class ListRowEditor : public QDialog
{
    Q_OBJECT
public:
    ListRowEditor(ListView *list, const QString &caption, QWidget *parent);
    ~ListRowEditor() override;

    QLineEdit *txtTask() const { return m_txtTask; }
    QPlainTextEdit *txtNote() const { return m_txtNote; }
    QPushButton *OKButton() const { return m_okButton; }
    QPushButton *CancelButton() const { return m_cancelButton; }
    QString action() const { return m_action; }

    // The multi-line box's text with CR LF line ends, as the lists keep it.
    QString noteText() const;
    // Shows a row's text of several lines (CR LF, lone CR or LF) in the box.
    void setNoteText(const QString &text);

protected:
    // Lays out the fields: a label and its control each.
    QFormLayout *fields() const { return m_fields; }
    ListView *list() const { return m_list; }
    // Remembers the action word in lower case.
    void setAction(const QString &act) { m_action = act.toLower(); }
    // Fills `categories` from the file (trimmed lines, blank ones skipped);
    // the list stays as it is when the file cannot be read.
    static void loadCategories(QComboBox *categories, const QString &file);
    // Selects the entry equal to `text` ignoring case, else the first.
    static void selectText(QComboBox *combo, const QString &text);
    // The name box refuses a blank name with this message (information icon,
    // application title) and takes the focus back.
    virtual QString blankNameMessage() const = 0;
    // Writes the row; called by OK once the name is not blank. False when the
    // remembered action saves nothing (the dialog then stays open).
    virtual bool saveRow() = 0;
    // Shows the dialog modally, centred over its owner.
    void showModal();

    void showEvent(QShowEvent *event) override;

private:
    void OKButton_Click();

    ListView *m_list;
    QString m_caption;
    QString m_action;
    QFormLayout *m_fields = nullptr;
    QLineEdit *m_txtTask = nullptr;
    QPlainTextEdit *m_txtNote = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace Dalvex
