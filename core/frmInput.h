#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace Dalvex {

// A one-line input box with a prompt.
class frmInput : public QDialog
{
    Q_OBJECT
public:
    // Shows the box modal; the text typed, or "" when it was cancelled or
    // closed. The text comes back as typed, untrimmed.
    static QString GetInput(const QString &Prompt, const QString &Title, const QString &DefaultVal,
                            const QString &Status);

    // The loaded box while GetInput waits (tests and scripts answer it).
    static frmInput *loaded();
    QLabel *lblPrompt() const { return m_prompt; }
    QLineEdit *txtMain() const { return m_text; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit frmInput(QWidget *parent = nullptr);
    QLabel *m_prompt;
    QLineEdit *m_text;
    QString m_answer;
};

} // namespace Dalvex
