// The main window's file commands: open, save, the recent list, auto-save.
#include "binaryeditor/frmMain.h"

#include "binaryeditor/PaneWidget.h"
#include "binaryeditor/RecentFiles.h"
#include "platform/NativeFileName.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace Tarvik {

void frmMain::cmdFileOpen_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const FileOperations::OpenResult result = m_files.open();
    QApplication::restoreOverrideCursor();
    refreshRecentMenu();
    if (result == FileOperations::OpenResult::Opened)
        afterOpen();
}

void frmMain::afterOpen()
{
    BinaryEditorState &s = m_state;
    m_panels[1]->setToolTip(BinEditor::shownPath(s.OpenFilePath));
    SetWindowSize();
    // A larger file has a wider offset column.
    fitToScreen();
    // Back to view mode, the cell at the top left corner.
    s.EditMode = false;
    placeEditCell(0, 0);
    s.pageStart = 1;
    s.pageEnd = s.mPageSize;
    ShowPage(false, 0, 0, BinEditor::kBlack, BinEditor::kBlack);
    setModePicture(0);
    m_editCell->hide();
    m_imgOverWriteOn->hide();
    m_imgOverwriteOff->hide();
    m_panels[6]->setText(QStringLiteral("View Mode"));
    m_mnuEditMode->setChecked(false);
    m_cmdEditMode->hide();
    m_cmdEditMode->setEnabled(false);
    m_cmdViewMode->show();
    m_cmdViewMode->setEnabled(true);
    EnableFileCommands(true);
}

void frmMain::EnableFileCommands(bool enabled)
{
    m_cmdSave->setEnabled(enabled);
    m_cmdPrintPage->setEnabled(enabled);
    if (QAction *print = action(QStringLiteral("mnuFilePrint")))
        print->setEnabled(enabled);
    m_cmdFind->setEnabled(enabled);
    m_cmdFindNext->setEnabled(enabled);
    setModePicture(m_state.FileLoaded ? 0 : 2);
    if (enabled && m_state.ViewOnly) {
        m_cmdSave->setEnabled(false);
        m_cmdFileOpen->setEnabled(false);
        m_imgEdit->setEnabled(false);
        setModePicture(2);
    }
    // Looking without changing: no way of the menu writes the file.
    for (const char *save : {"mnuFileSave", "mnuFileSaveAs"}) {
        if (QAction *entry = action(QLatin1String(save)))
            entry->setEnabled(!m_state.ViewOnly);
    }
    if (!m_state.EditMode) {
        m_cmdLeft->setEnabled(false);
        m_cmdRight->setEnabled(false);
    }
}

void frmMain::cmdSave_Click()
{
    // A cell being edited keeps the focus, so typing goes on after the save
    // (Ctrl+S reaches the menu from the cell).
    const bool cellHadFocus = focusWidget() == m_editCell;
    m_files.save();
    if (!m_state.FileLoaded || m_state.SaveFailed)
        return;
    if (cellHadFocus && m_state.EditMode && !m_editCell->isHidden())
        m_editCell->setFocus();
    else
        m_hexPane->setFocus();
}

void frmMain::openFileRenamed()
{
    // After Save As: the status bar and the recent list name the new file.
    m_panels[1]->setToolTip(BinEditor::shownPath(m_state.OpenFilePath));
    applyStatusPanels(m_central->width());
    refreshRecentMenu();
}

void frmMain::mnuFileRecent_Click(int index)
{
    if (index < 1 || index > BinEditor::kRecentCount)
        return;
    RecentFiles::moveToTop(m_state.RecentFiles, index);
    refreshRecentMenu();
    m_state.OpenRecentDirect = true;
    cmdFileOpen_Click();
    m_state.OpenRecentDirect = false;
    ShowPage(false, 0, 0, BinEditor::kBlack, BinEditor::kBlack);
}

void frmMain::refreshRecentMenu()
{
    for (int i = 1; i <= BinEditor::kRecentCount; ++i) {
        const QString &path = m_state.RecentFiles[i];
        QAction *entry = m_recentActions[i];
        // "&" in a path is shown, not taken as a mnemonic; a byte that is
        // not UTF-8 and a line break show as U+FFFD.
        QString caption = BinEditor::shownPath(path);
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        entry->setText(path.isEmpty() ? QStringLiteral(" ") : caption);
        entry->setVisible(i == 1 || !path.isEmpty());
    }
}

void frmMain::AutoSaveTimer_Timer()
{
    m_files.autoSaveTick();
}

} // namespace Tarvik
