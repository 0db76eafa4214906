/*
 * A modal dialog that lists each changed, visible document window and saves those left selected.
 * AskSave first brings pending design-view edits into the text, then fills the list with every
 * entry selected, and returns 6 at once when nothing is listed. Otherwise it shows the dialog
 * through the dialog seam. Each button ends in finish, which stores the answer in a program-wide
 * value that AskSave returns and lastAnswer reports later. Entries carry the document's tab key,
 * so the Yes handler finds each window's entry by its slot.
 */
#include "documents/frmAskSave.h"

#include "core/Forms.h"
#include "documents/DocumentHost.h"
#include "documents/DocumentSave.h"
#include "documents/DocumentTable.h"
#include "documents/ViewMode.h"
#include "documents/frmDoc.h"
#include "platform/DialogSeam.h"
#include "platform/ListView.h"
#include "platform/NamedMembers.h"
#include "platform/Twips.h"
#include "platform/explorer/SystemImageList.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace Dalvex {

namespace {

// The answer lasts as long as the program.
int g_answer = frmAskSave::kCancel;

// Keeps windows that are frmDoc both by cast and by class name and that IsDocumentWindow accepts,
// and drops hidden ones when visibleOnly is set. Only Changed counts, so a window changed only in
// its design view is caught only after takeDesignEdits.
QList<frmDoc *> changedDocumentWindows(bool visibleOnly)
{
    QList<frmDoc *> out;
    for (QWidget *window : Forms::loaded()) {
        auto *document = qobject_cast<frmDoc *>(window);
        if (!document || NamedMembers::className(window) != QLatin1String("frmDoc") || !IsDocumentWindow(document))
            continue;
        if (visibleOnly && !document->isVisible())
            continue;
        if (document->Changed)
            out << document;
    }
    return out;
}

// Every document edited in its design view brings those edits into its text
// first, however recent: a document changed only there is asked about and
// saved with them.
void takeDesignEdits()
{
    for (QWidget *window : Forms::loaded()) {
        auto *document = qobject_cast<frmDoc *>(window);
        if (document && IsDocumentWindow(document) && document->ViewMode == ViewModeDesign && document->DChanged)
            document->UpdateText();
    }
}

} // namespace

// The parent is the host's window; without a host the dialog has none.
frmAskSave::frmAskSave(DocumentHost *host) : QDialog(host ? host->hostWindow() : nullptr), m_host(host)
{
    setObjectName(QStringLiteral("frmAskSave"));
    setWindowTitle(tr("Save Files"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The fixed size is given in twips and converted with the logical DPI of each axis.
    setFixedSize(Twips::toPixels(6075, logicalDpiX()), Twips::toPixels(4740, logicalDpiY()));

    auto *layout = new QVBoxLayout(this);
    m_lblAsk = new QLabel(tr("Save changes to the following files?"), this);
    m_lblAsk->setObjectName(QStringLiteral("lblAsk"));
    layout->addWidget(m_lblAsk);

    m_lstView = new ListView(this);
    m_lstView->setObjectName(QStringLiteral("lstView"));
    m_lstView->setColumns({tr("File"), tr("Path")});
    // MultiSelection makes each click toggle one entry, so the person deselects the files not to
    // save.
    m_lstView->setSelectionMode(QAbstractItemView::MultiSelection);
    m_lstView->setRootIsDecorated(false);
    m_lstView->header()->resizeSection(0, width() / 2 - 10);
    layout->addWidget(m_lstView, 1);

    auto *row = new QHBoxLayout;
    row->addStretch();
    m_cmdSwitch = new QPushButton(tr("&Yes"), this);
    m_cmdSwitch->setObjectName(QStringLiteral("cmdSwitch"));
    m_cmdSwitch->setDefault(true);
    m_cmdSwitch->setAutoDefault(true);
    m_cmdNo = new QPushButton(tr("&No"), this);
    m_cmdNo->setObjectName(QStringLiteral("cmdNo"));
    m_cmdNo->setAutoDefault(false);
    m_cmdCancel = new QPushButton(tr("Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setAutoDefault(false);
    for (QPushButton *button : {m_cmdSwitch, m_cmdNo, m_cmdCancel})
        row->addWidget(button);
    layout->addLayout(row);

    connect(m_cmdSwitch, &QPushButton::clicked, this, &frmAskSave::cmdSwitch_Click);
    connect(m_cmdNo, &QPushButton::clicked, this, &frmAskSave::cmdNo_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmAskSave::cmdCancel_Click);
}

int frmAskSave::lastAnswer()
{
    return g_answer;
}

QTreeWidgetItem *frmAskSave::entry(int slot) const
{
    // Matches an entry whose stored data is "key" followed by the slot number, e.g. "key3" for
    // slot 3. The first match wins, and null comes back when none matches.
    const QString key = QStringLiteral("key") + QString::number(slot);
    for (int i = 0; i < m_lstView->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_lstView->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toString() == key)
            return item;
    }
    return nullptr;
}

int frmAskSave::listChangedDocuments()
{
    // Without a host no picture list is set, so named files get no picture.
    SystemImageList *images = m_host ? &m_host->systemImages() : nullptr;
    if (images)
        m_lstView->setSmallIcons(&images->imageList());
    int listed = 0;
    for (frmDoc *document : changedDocumentWindows(true)) {
        const QString caption = document->Caption();
        QTreeWidgetItem *item = m_lstView->addItem(CaptionTail(caption));
        item->setData(0, Qt::UserRole, document->tabKey());
        if (IsUntitledDocument(document)) {
            m_lstView->setItemSmallIcon(item, QStringLiteral("Base"));
            item->setText(1, tr("Unsaved Document"));
        } else {
            if (images) {
                images->addFileIcon(document->Filename);
                m_lstView->setItemSmallIcon(item, images->iconKey(document->Filename));
            }
            // The path column is the caption up to its last separator, either kind of slash. For
            // example, "C:\web\index.html" gives "C:\web", and a caption with no separator gives
            // an empty path.
            const qsizetype cut = std::max(caption.lastIndexOf(QLatin1Char('\\')),
                                           caption.lastIndexOf(QLatin1Char('/')));
            item->setText(1, cut < 0 ? QString() : caption.left(cut));
        }
        // Every entry starts selected, so "&Yes" with no other click saves all listed files.
        item->setSelected(true);
        ++listed;
    }
    return listed;
}

int frmAskSave::AskSave(DocumentHost *host)
{
    // Must come before the listing, or a document changed only in its design view would not be
    // listed.
    takeDesignEdits();
    frmAskSave dialog(host);
    if (dialog.listChangedDocuments() == 0)
        return kYes;
    Forms::add(&dialog);
    if (const QScreen *screen = dialog.screen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    Dialogs::ShowForm(
        dialog.windowTitle(), [&dialog] { dialog.exec(); },
        [&dialog](const QString &answer) {
            // A script's answer starting with "OK" in any case means Yes, exactly "No" in any case
            // means No, and anything else means Cancel.
            if (answer.startsWith(QLatin1String("OK"), Qt::CaseInsensitive))
                dialog.cmdSwitch_Click();
            else if (answer.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
                dialog.cmdNo_Click();
            else
                dialog.cmdCancel_Click();
        });
    return g_answer;
}

void frmAskSave::cmdSwitch_Click()
{
    hide();
    bool allSaved = true;
    // All changed windows are walked, hidden ones too. Only those with a selected entry are saved,
    // and hidden windows were never listed, so they are skipped.
    for (frmDoc *document : changedDocumentWindows(false)) {
        QTreeWidgetItem *item = entry(document->slot());
        if (!item || !item->isSelected())
            continue;
        // A document whose save failed keeps its change mark.
        if (!SaveDocumentByIndex(document->host(), document->slot()) || document->Changed)
            allSaved = false;
    }
    finish(allSaved ? kYes : kCancel);
}

void frmAskSave::cmdNo_Click()
{
    finish(kNo);
}

void frmAskSave::cmdCancel_Click()
{
    finish(kCancel);
}

void frmAskSave::reject()
{
    // Goes through cmdCancel_Click so the stored answer becomes 2 rather than keeping an earlier
    // one.
    cmdCancel_Click();
}

void frmAskSave::finish(int answer)
{
    g_answer = answer;
    // exec returns the same number that g_answer keeps for AskSave and lastAnswer.
    done(answer);
}

} // namespace Dalvex
