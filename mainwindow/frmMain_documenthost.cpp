// What the documents ask of the editor's parts above them: the languages,
// the FTP client, the picture viewer and the panes.
#include "mainwindow/frmMain.h"

#include "core/ShellHelpers.h"
#include "documents/frmDoc.h"
#include "ftp/frmUpload.h"
#include "languages/DocumentTypes.h"
#include "panes/frmLookup.h"
#include "panes/frmOutput.h"
#include "panes/frmWork.h"
#include "platform/explorer/FolderFileTree.h"
#include "platform/panels/DockingPanelManager.h"
#include "platform/sourceview/SourceView.h"
#include "webdesign/frmPic.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>

namespace Dalvex {

// Gives null when there is no panel manager, when no panel has this key, or when the panel has no
// dock; otherwise it gives the dock's content widget, which callers cast to the pane type they
// expect.
QWidget *frmMain::panelWidget(const QString &panelKey) const
{
    DockingPanel *panel = m_panels ? m_panels->panel(panelKey) : nullptr;
    return panel && panel->dock() ? panel->dock()->widget() : nullptr;
}

namespace {

// A missing menu item counts as unchecked, so the design and lookup queries below read as off
// instead of failing when the menu table lacks their item.
bool isChecked(const QAction *item)
{
    return item && item->isChecked();
}

} // namespace

bool frmMain::designBordersShown()
{
    return isChecked(menuItem(QStringLiteral("mnuGrid")));
}

bool frmMain::designDetailsShown()
{
    return isChecked(menuItem(QStringLiteral("mnuDetails")));
}

bool frmMain::languageIndentation()
{
    return isChecked(menuItem(QStringLiteral("mnuViewIndentation")));
}

bool frmMain::autoLookup()
{
    return isChecked(menuItem(QStringLiteral("mnuAutoLookup")));
}

void frmMain::popupSourceMenu(SourceMenu which, const QPoint &at)
{
    // Only SourceMenu::Search picks the Search menu; any other value pops up the Edit menu.
    const QString name = which == SourceMenu::Search ? QStringLiteral("mnuSearch") : QStringLiteral("mnuEdit");
    if (QMenu *popup = menu(name))
        popup->popup(at);
}

void frmMain::popupZoomMenu(const QPoint &at)
{
    if (QMenu *zoom = menu(QStringLiteral("mnuZoom")))
        zoom->popup(at);
}

QString frmMain::languageForExtension(const QString &extension)
{
    return GetLangForExt(extension);
}

QString frmMain::saveDialogFilter()
{
    return BuildSaveFilter();
}

bool frmMain::uploadDocument(frmDoc &window)
{
    // The bytes of its local copy: its own encoding and line ends.
    const QByteArray bytes = window.rt()->fileBytes();
    // Without an FTP host nothing is sent and the caller gets false; the bytes are still read from
    // the view first.
    if (!m_ftpHost)
        return false;
    // The document's own account, remote file name and remote folder go with the bytes, so the
    // upload goes back to where the document came from.
    return UploadFtpDocument(*m_ftpHost, window.FTPAccount, window.FTPFileName, bytes, window.FTPDir, this);
}

bool frmMain::pictureViewerLoaded()
{
    // Only asks whether a viewer is loaded, while showPicture below goes through frmPic::load and
    // hands back the result of ShowImage.
    return frmPic::loaded() != nullptr;
}

bool frmMain::showPicture(const QString &path)
{
    return frmPic::load(this)->ShowImage(path);
}

void frmMain::addRecentFile(const QString &path)
{
    if (frmOutput *pane = assistantPane())
        pane->AddRecentFile(path);
}

void frmMain::selectLookupLanguage(const QString &language)
{
    auto *lookup = qobject_cast<frmLookup *>(panelWidget(QStringLiteral("lookpanel")));
    // A local copy is handed on, so nothing SelectComboText does with its text argument reaches
    // the caller's string.
    QString text = language;
    // Without the lookup pane or its tag combo, no language is selected and nothing is reported.
    if (lookup && lookup->cmbTags())
        SelectComboText(lookup->cmbTags(), text);
}

void frmMain::refreshWorkdeskTree()
{
    auto *workdesk = qobject_cast<frmWork *>(panelWidget(QStringLiteral("workpanel")));
    // Refreshes the workdesk's main tree only; the library tree is refreshed by the export and
    // library commands.
    if (workdesk && workdesk->fftMain())
        workdesk->fftMain()->RefreshTree();
}

} // namespace Dalvex
