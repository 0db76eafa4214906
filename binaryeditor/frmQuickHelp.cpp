/*
 * Shows a local document in a modal dialog with a "Show at Startup" box tied to the state's
 * ShowReadme flag. QuickHelpViewer builds one on the stack for each request and calls load(),
 * which sets the caption, refreshes the box and shows the file or a not-found page. done() writes
 * the box back however the dialog closes.
 */
#include "binaryeditor/frmQuickHelp.h"

#include "binaryeditor/BinaryEditorState.h"
#include "binaryeditor/SharedOps.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace Tarvik {

frmQuickHelp::frmQuickHelp(BinaryEditorState &state, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_state(state)
{
    setObjectName(QStringLiteral("frmQuickHelp"));
    setWindowTitle(QStringLiteral("Quorbel BinEditor - Help"));
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("wb"));
    // Links in the document open in the desktop's browser rather than inside this view.
    m_browser->setOpenExternalLinks(true);
    m_showReadme = new QCheckBox(QStringLiteral("Show at Startup"), this);
    m_showReadme->setObjectName(QStringLiteral("chkShowReadme"));
    m_showReadme->setChecked(m_state.ShowReadme);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_showReadme);
    bottom->addStretch(1);
    bottom->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 4, 4);
    layout->addWidget(m_browser, 1);
    layout->addLayout(bottom);
    resize(640, 520);
}

void frmQuickHelp::load(const QString &path, const QString &caption)
{
    // Read from the state again, so the box matches the flag at the time of each load.
    m_showReadme->setChecked(m_state.ShowReadme);
    setWindowTitle(caption);
    // A missing path or a folder fails isFile and gets the fallback page.
    if (QFileInfo(path).isFile()) {
        m_browser->setSource(QUrl::fromLocalFile(path));
    } else {
        // What a browser shows for a page that is not there.
        m_browser->setHtml(QStringLiteral("<h3>The page cannot be displayed</h3><p>%1</p>").arg(path.toHtmlEscaped()));
    }
}

void frmQuickHelp::done(int result)
{
    // done() is the common exit for Close, Escape and the title-bar close button, so the flag is
    // saved in each case.
    m_state.ShowReadme = m_showReadme->isChecked();
    QDialog::done(result);
}

void QuickHelpViewer::showDoc(const QString &path, const QString &caption)
{
    // The viewer lives on the stack and is destroyed when showDoc returns.
    frmQuickHelp viewer(m_state, m_owner);
    viewer.load(path, caption);
    BinEditor::CenterFormOnScreen(&viewer);
    viewer.exec();
}

} // namespace Tarvik
