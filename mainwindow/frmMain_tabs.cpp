// The window tabs, the status bar's panels, files dropped on the main
// window, and the file-type pictures.
#include "mainwindow/frmMain.h"

#include "webdesign/frmBrowser.h"
#include "core/TextFiles.h"
#include "documents/DocumentOpen.h"
#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "platform/KeyStateWatch.h"
#include "platform/KeyboardLocks.h"
#include "platform/sourceview/SourceView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTabBar>
#include <QUrl>

#include <memory>

namespace Dalvex {

// Six labels follow the picture: m_statusPanels counts from 0 while their object names count from
// 1, so m_statusPanels[3], [4] and [5] are CAPS, INS and NUM (stBarPanel4 to 6).
void frmMain::buildStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("stBar"));
    m_statusPicture = new QLabel(statusBar());
    m_statusPicture->setObjectName(QStringLiteral("stBarPicture1"));
    statusBar()->addWidget(m_statusPicture);
    const char *const texts[6] = {"Welcome to Quorbel Editor", "", "Language", "CAPS", "INS", "NUM"};
    const char *const tips[6] = {"Shows Status", "Shows Cursor Position", "Shows Current Language", "", "", ""};
    for (int panel = 0; panel < 6; ++panel) {
        auto *label = new QLabel(QString::fromLatin1(texts[panel]), statusBar());
        label->setObjectName(QStringLiteral("stBarPanel%1").arg(panel + 1));
        label->setToolTip(QString::fromLatin1(tips[panel]));
        // Panel 0 has no minimum, panel 1 gets the whole width of the sample text and panels 2 to
        // 5 get a third of it: a sample 120 pixels wide gives 120 and 40.
        label->setMinimumWidth(panel == 0 ? 0
                                          : fontMetrics().horizontalAdvance(QStringLiteral("Row: 0000 Col: 000"))
                                                / (panel == 1 ? 1 : 3));
        label->setFrameShape(QFrame::StyledPanel);
        m_statusPanels[panel] = label;
        // Panels 0 to 2 sit at the left, with panel 0 (stretch 1) taking the spare room; panels 3
        // to 5 are permanent widgets at the right, which temporary status messages do not cover.
        if (panel < 3)
            statusBar()->addWidget(label, panel == 0 ? 1 : 0);
        else
            statusBar()->addPermanentWidget(label);
    }
    // Caps Lock and Num Lock show their state where the desktop tells it and
    // stay neutral where it does not. Insert follows the active source view's
    // typing mode. They are read again when a key or the desktop changes
    // them, and when another document comes forward.
    m_keyStates = new KeyStateWatch(this);
    connect(m_keyStates, &KeyStateWatch::changed, this, &frmMain::updateKeyPanels);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &frmMain::updateKeyPanels);
    updateKeyPanels();
}

void frmMain::updateKeyPanels()
{
    const SourceView *view = activeSourceView();
    // An enabled panel reads as on: INS stays on when there is no source view and dims only in
    // overwrite mode.
    m_statusPanels[4]->setEnabled(!view || !view->overwriteMode());
    const KeyboardLocks::State locks = KeyboardLocks::current();
    m_statusPanels[3]->setEnabled(locks.capsLock.value_or(true));
    m_statusPanels[5]->setEnabled(locks.numLock.value_or(true));
}

void frmMain::stBar_PanelClick(int panel, const QPoint &globalPos)
{
    const char *const menus[3] = {"window", "mnuSearch", "language"};
    // Panels 1, 2 and 3 open the menus named window, mnuSearch and language; any other panel, or a
    // missing menu, does nothing.
    if (panel < 1 || panel > 3)
        return;
    if (QMenu *popup = menu(QString::fromLatin1(menus[panel - 1])))
        popup->popup(globalPos);
}

// An index outside the tabs is ignored. QTabBar changes nothing when the index is already current,
// so the click handler is called directly to bring that tab's window forward again.
void frmMain::selectFileTab(int index)
{
    if (index < 0 || index >= m_tbFiles->count())
        return;
    if (index == m_tbFiles->currentIndex())
        tbFiles_Click();
    else
        m_tbFiles->setCurrentIndex(index);
}

void frmMain::tbFiles_Click()
{
    // The picture strip is hidden before any early return, so it also goes when the click is
    // skipped.
    if (m_tbFiles->count() == 0)
        m_picFiles->hide();
    // SkipTabClick swallows one click and is cleared on the way.
    if (m_documents.SkipTabClick) {
        m_documents.SkipTabClick = false;
        return;
    }
    const int current = m_tbFiles->currentIndex();
    if (current < 0)
        return;
    const QString key = m_tbFiles->tabData(current).toString();
    if (key == QLatin1String("Browser")) {
        if (frmBrowser *browser = frmBrowser::existing()) {
            browser->showMaximized();
            m_mdi->setActiveSubWindow(browser);
        }
        return;
    }
    bool isNumber = false;
    // The slot is the key with its first three characters dropped: a key like "abc12" gives slot
    // 12, and text that is no number gives slot 0.
    int slot = key.mid(3).trimmed().toInt(&isNumber);
    if (!isNumber)
        slot = 0;
    // WindowFlag also swallows one click, but only for document tabs; a browser tab leaves it set.
    if (WindowFlag) {
        WindowFlag = 0;
        return;
    }
    // Only slots 0 to 100 are looked up, and an empty slot is ignored.
    if (slot < 0 || slot > 100)
        return;
    frmDoc *document = m_documents.DocumentWindows[slot];
    if (!document)
        return;
    m_mdi->setActiveSubWindow(document);
    document->focusView();
}

// The second argument is not used.
QString frmMain::FileIcon(const QString &filename, bool) const
{
    return FileIconKey(filename);
}

QString frmMain::FileIconKey(const QString &filename)
{
    const QString extension = GetPathTail(filename, QStringLiteral(".")).toUpper();
    using namespace Qt::StringLiterals;
    // The table is built on the first call and shared afterwards. Its keys are upper-case, so a
    // tail of "Html" becomes "HTML" and gives "HTM".
    static const QHash<QString, QString> keys = {
        {u"HTM"_s, u"HTM"_s},   {u"HTML"_s, u"HTM"_s},  {u"ASP"_s, u"ASP"_s},    {u"JSP"_s, u"ASP"_s},
        {u"JS"_s, u"ASP"_s},    {u"ASA"_s, u"text"_s},  {u"TXT"_s, u"text"_s},   {u"XML"_s, u"xml"_s},
        {u"SQL"_s, u"sql"_s},   {u"C"_s, u"c/c++"_s},   {u"CPP"_s, u"c/c++"_s},  {u"H"_s, u"c/c++"_s},
        {u"JAVA"_s, u"java"_s}, {u"ICO"_s, u"Image"_s}, {u"CUR"_s, u"Image"_s},  {u"TGA"_s, u"Image"_s},
        {u"PNG"_s, u"Image"_s}, {u"GIF"_s, u"Image"_s}, {u"JPEG"_s, u"Image"_s}, {u"JPG"_s, u"Image"_s},
        {u"BMP"_s, u"Image"_s}, {u""_s, u"DOC"_s},
    };
    // Any tail not listed, such as "MD", gives "text".
    return keys.value(extension, QStringLiteral("text"));
}

bool frmMain::acceptsDrop(const QMimeData *data)
{
    // A null or empty payload, or any URL that is not a local file, refuses the whole drop, so a
    // mix of local and remote items opens nothing.
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return false;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            return false;
    }
    return true;
}

void frmMain::dropFiles(const QMimeData *data)
{
    if (!acceptsDrop(data))
        return;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        QString name = url.toLocalFile();
        {
            setEnabled(false);
            // Enabled again whatever the open did.
            const std::unique_ptr<frmMain, void (*)(frmMain *)> enableAgain(
                this, [](frmMain *main) { main->setEnabled(true); });
            OpenDocumentFile(name);
        }
        // A disabled frame activates no window: the opened one comes forward now.
        if (frmDoc *document = FindOpenDocument(name)) {
            // Files open in drop order, so the last one found ends up as the active window.
            m_mdi->setActiveSubWindow(document);
            document->focusView();
        }
    }
}

void frmMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void frmMain::dragMoveEvent(QDragMoveEvent *event)
{
    // Each move is tested like the entry, so the cursor keeps showing whether a drop would be
    // taken.
    if (acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void frmMain::dropEvent(QDropEvent *event)
{
    // The payload is tested again at the drop; dropFiles repeats the test, so it can also be
    // called on its own.
    if (!acceptsDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    dropFiles(event->mimeData());
}

} // namespace Dalvex
