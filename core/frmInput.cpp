/*
 * Builds a modal one-line input box whose layout is given in twips and converted with the screen's
 * logical DPI, and runs it through the static GetInput. GetInput makes a fresh box each call,
 * fills in the prompt, title, default text and tooltip, centres it, waits in exec and then unloads
 * it. OK copies the typed text into m_answer before accepting, and Cancel clears it. g_input
 * points at the box while it waits, so loaded() can hand it out.
 */
#include "core/frmInput.h"

#include "core/Forms.h"
#include "platform/DialogSeam.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace Dalvex {

namespace {
// A QPointer reads null once the box is destroyed, so loaded() never returns a dead box.
QPointer<frmInput> g_input;
}

frmInput::frmInput(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInput"));
    setWindowTitle(tr("Dialog Caption"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();
    auto px = [&](int twips) { return Twips::toPixels(twips, dpiX); };
    auto py = [&](int twips) { return Twips::toPixels(twips, dpiY); };
    setFixedSize(px(5685), py(1200));

    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(px(90), py(120), px(480), py(480));
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(px(480), py(480)));
    m_prompt = new QLabel(tr("Prompt"), this);
    m_prompt->setObjectName(QStringLiteral("lblPrompt"));
    m_prompt->setGeometry(px(705), py(180), px(3405), py(480));
    m_prompt->setWordWrap(true);
    m_prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("txtMain"));
    m_text->setGeometry(px(690), py(690), px(3360), py(315));
    m_text->installEventFilter(this);
    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(px(4335), py(165), px(1215), py(375));
    ok->setDefault(true);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setGeometry(px(4335), py(645), px(1215), py(375));
    // The text is copied before accept() so that GetInput can read it after exec returns.
    connect(ok, &QPushButton::clicked, this, [this] {
        m_answer = m_text->text();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_answer.clear();
        reject();
    });
}

bool frmInput::eventFilter(QObject *watched, QEvent *event)
{
    // Selection is deferred until the focus event has been handled, so the line edit's own focus
    // handling runs before everything is selected.
    if (watched == m_text && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_text, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

frmInput *frmInput::loaded()
{
    return g_input;
}

QString frmInput::GetInput(const QString &Prompt, const QString &Title, const QString &DefaultVal,
                           const QString &Status)
{
    auto *box = new frmInput(Dialogs::parentWindow());
    g_input = box;
    Forms::add(box);
    // Closing the box from the title bar runs neither button's handler, so this clearing is what
    // makes it return "".
    box->m_answer.clear();
    box->m_text->setToolTip(Status);
    box->m_prompt->setText(Prompt);
    box->setWindowTitle(Title);
    box->m_text->setText(DefaultVal);
    if (const QScreen *screen = box->screen())
        box->move(screen->availableGeometry().center() - box->rect().center());
    box->exec();
    // The answer is copied out before the unload, which may destroy the box.
    const QString answer = box->m_answer;
    Forms::unload(box);
    return answer;
}

} // namespace Dalvex
