#pragma once

#include "webdesign/DesignControl.h"

#include <QDialog>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace Dalvex {

// "Custom HTML": a piece of HTML typed by the user goes into the design view
// at its selection. Each opening starts from the same sample text.
class frmHTML : public QDialog
{
    Q_OBJECT
public:
    static const QString kInitialText;

    // `design` is the design view the text goes into (may be empty: OK then
    // only closes the dialog).
    explicit frmHTML(const DesignControl &design, QWidget *owner = nullptr);

    // Shows the dialog modal over the owner and unloads it when it closes.
    static void showFor(const DesignControl &design, QWidget *owner);

    QGroupBox *frame() const { return m_frame; }
    QPlainTextEdit *HTMLText() const { return m_text; }
    QPushButton *CmdOK() const { return m_ok; }
    QPushButton *CmdCancel() const { return m_cancel; }

    Q_INVOKABLE void CmdOK_Click();
    Q_INVOKABLE void CmdCancel_Click();

public slots:
    // Esc and the close box end the dialog as Cancel does.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    DesignControl m_design;
    QGroupBox *m_frame;
    QPlainTextEdit *m_text;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace Dalvex
