/*
 * A modal help window that shows one local document in a text browser above a strip holding a
 * Close button. ShowDoc builds a fresh dialog on the stack, registers it with Forms, loads the
 * file and runs it until Close accepts it. Links are handled by hand: local or relative links
 * resolve against the current page, and others go to the desktop. Form_Resize lays out the page
 * and the strip by hand on every resize.
 */
#include "mainwindow/frmQuickHelp.h"

#include "core/Forms.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>

namespace Dalvex {

frmQuickHelp::frmQuickHelp(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmQuickHelp"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Quick Help"));
    setSizeGripEnabled(true);
    resize(560, 460);

    m_wb = new QTextBrowser(this);
    m_wb->setObjectName(QStringLiteral("wb"));
    // Pages of the program folder open here; addresses on the web go to the
    // desktop's browser.
    m_wb->setOpenExternalLinks(false);
    m_wb->setOpenLinks(false);
    // Relative addresses are resolved against the page shown, so a link between help pages opens
    // beside its source.
    connect(m_wb, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (url.isLocalFile() || url.isRelative())
            m_wb->setSource(m_wb->source().resolved(url));
        else
            QDesktopServices::openUrl(url);
    });

    m_picMain = new QWidget(this);
    m_picMain->setObjectName(QStringLiteral("picMain"));
    auto *strip = new QHBoxLayout(m_picMain);
    strip->setContentsMargins(6, 4, 6, 4);
    strip->addStretch();
    m_cmdClose = new QPushButton(tr("&Close"), m_picMain);
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));
    strip->addWidget(m_cmdClose);
    m_picMain->setFixedHeight(m_picMain->sizeHint().height());
    connect(m_cmdClose, &QPushButton::clicked, this, &frmQuickHelp::cmdClose_Click);
    Form_Resize();
}

void frmQuickHelp::ShowDoc(const QString &Docpath, const QString &MyName, QWidget *owner)
{
    frmQuickHelp window(owner);
    Forms::add(&window);
    if (!MyName.isEmpty())
        window.setWindowTitle(MyName);
    window.m_wb->setSource(QUrl::fromLocalFile(Docpath));
    window.exec();
}

void frmQuickHelp::cmdClose_Click()
{
    accept();
}

void frmQuickHelp::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmQuickHelp::Form_Resize()
{
    const int stripHeight = m_picMain->height();
    // The page gets the height left above the strip, and never less than zero when the window is
    // shorter than the strip.
    const int pageHeight = std::max(0, height() - stripHeight);
    m_wb->setGeometry(0, 0, width(), pageHeight);
    m_picMain->setGeometry(0, pageHeight, width(), stripHeight);
}

} // namespace Dalvex
