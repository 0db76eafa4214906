/*
 * Modal dialog in which the user types a piece of HTML that is pasted into a design view. The
 * constructor builds a fixed-size form whose places are given in twips and turned into pixels
 * separately for each axis. showFor creates the dialog, registers it with Forms, runs it modal and
 * unloads it once exec returns. OK pastes the text and accepts. Cancel, Esc and the close box all
 * go through reject, which hands focus back to the design view.
 */
#include "webdesign/frmHTML.h"

#include "core/Forms.h"
#include "platform/Twips.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Dalvex {

// Set by the constructor, so every new dialog opens with this sample rather than the last text
// typed.
const QString frmHTML::kInitialText = QStringLiteral("<B> Quorbel Editor Professional </B>\r\n");

frmHTML::frmHTML(const DesignControl &design, QWidget *owner) : QDialog(owner), m_design(design)
{
    setObjectName(QStringLiteral("frmHTML"));
    setWindowTitle(QStringLiteral("Custom HTML"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Each axis uses its own logical DPI. A twip is 1/1440 inch, so at 96 dpi the 6075 by 1845
    // twips come to about 405 by 123 pixels.
    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();
    auto px = [&](int twips) { return Twips::toPixels(twips, dpiX); };
    auto py = [&](int twips) { return Twips::toPixels(twips, dpiY); };
    setFixedSize(px(6075), py(1845));

    m_frame = new QGroupBox(QStringLiteral("HTML"), this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setGeometry(px(120), py(60), px(4575), py(1665));
    m_text = new QPlainTextEdit(m_frame);
    m_text->setObjectName(QStringLiteral("HTMLText"));
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus on to the buttons instead of putting a tab character into the HTML.
    m_text->setTabChangesFocus(true);
    auto *inside = new QVBoxLayout(m_frame);
    inside->addWidget(m_text);
    m_text->setPlainText(kInitialText);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("CmdOK"));
    m_ok->setGeometry(px(4815), py(165), px(1140), py(375));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CmdCancel"));
    m_cancel->setGeometry(px(4815), py(645), px(1140), py(375));
    connect(m_ok, &QPushButton::clicked, this, &frmHTML::CmdOK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &frmHTML::CmdCancel_Click);
}

// The dialog stays registered only while exec blocks; it is unloaded right after it closes.
void frmHTML::showFor(const DesignControl &design, QWidget *owner)
{
    auto *dialog = new frmHTML(design, owner);
    Forms::add(dialog);
    dialog->exec();
    Forms::unload(dialog);
}

void frmHTML::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring runs after the base showEvent, when the dialog's size is settled.
    Forms::centreOver(this, parentWidget());
    m_text->setFocus();
}

void frmHTML::CmdOK_Click()
{
    // The whole text, taken as HTML, replaces the selection or goes in at
    // the caret; with no design view there is nothing to change.
    if (m_design)
        m_design.PasteHTML(m_text->toPlainText());
    // accept does not pass through reject, so OK leaves focus to the paste instead of calling
    // SetFocus.
    accept();
}

void frmHTML::CmdCancel_Click()
{
    reject();
}

void frmHTML::reject()
{
    // The dialog is closed first; the design view then takes the focus.
    QDialog::reject();
    if (m_design)
        m_design.SetFocus();
}

} // namespace Dalvex
