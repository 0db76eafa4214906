// The start of the program from its command line, and its close.
#include "binaryeditor/frmMain.h"

#include "binaryeditor/CommandLine.h"
#include "binaryeditor/DocumentViewer.h"
#include "binaryeditor/FileWriting.h"
#include "binaryeditor/HexSettings.h"
#include "binaryeditor/PaneWidget.h"
#include "binaryeditor/SharedOps.h"
#include "binaryeditor/frmAbout.h"
#include "binaryeditor/frmSplash.h"
#include "binaryeditor/frmTipOfDay.h"
#include "platform/DialogSeam.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <memory>

namespace Tarvik {

bool frmMain::startUp(const QStringList &arguments)
{
    BinaryEditorState &s = m_state;
    const CommandLine line = CommandLine::parse(arguments);

    if (!line.empty)
        m_splash.reset();
    else if (!m_splash) {
        m_splash = std::make_unique<frmSplash>();
        m_splash->showNow();
    }

    s.AppDir = BinEditor::programFolderWithSlash();
    HexSettings::LoadHexSettings(s, screenWidth());
    refreshRecentMenu();
    SetWindowSize();

    s.FileSize = 0;
    s.FindText.clear();
    s.FindHex = 0;
    s.FindChar = 1;
    s.FindMatchCase = 1;
    m_editCell->hide();
    placeEditCell(0, 0);
    s.Dirty = false;
    s.DirtySinceAutoSave = false;
    s.ViewOnly = false;
    EnableFileCommands(false);
    m_panels[6]->setText(QStringLiteral("View Mode"));
    ShowPage(false, 0, 0, BinEditor::kBlack, BinEditor::kBlack);

    if (!line.path.isEmpty() || line.viewOnly || line.noRecent) {
        s.NoRecent = line.noRecent;
        if (line.viewOnly) {
            s.ViewOnly = true;
            m_mnuEditMode->setEnabled(false);
            m_panels[6]->setText(QStringLiteral("View Mode"));
        }
        s.CmdFile = line.path;
        if (BinEditor::PathExists(s.CmdFile)) {
            cmdFileOpen_Click();
        } else {
            // Something that is there but is no file is named for what it is.
            const QString kind = FileWriting::irregularKind(s.CmdFile, true);
            Dialogs::MsgBox(kind.isEmpty() ? BinEditor::kNotFound : BinEditor::notAFileText(s.CmdFile, kind), vbOKOnly,
                            BinEditor::kTitle);
            s.CmdFile.clear();
            close();
            if (m_unloaded) {
                m_ended = true;
                m_commandLineFileMissing = true;
                return false;
            }
        }
    } else {
        s.NoRecent = false;
        if (s.LoadLastFile && !s.RecentFiles[1].isEmpty()) {
            s.OpenRecentDirect = true;
            cmdFileOpen_Click();
            s.OpenRecentDirect = false;
        }
    }

    if (m_splash) {
        // Window events run until the splash window has been up for its
        // time, or the program is closed meanwhile.
        const int remaining = m_splash->remainingMilliseconds();
        if (remaining > 0 && !m_unloaded) {
            QEventLoop wait;
            connect(this, &frmMain::unloaded, &wait, &QEventLoop::quit);
            QTimer::singleShot(remaining, Qt::PreciseTimer, &wait, &QEventLoop::quit);
            wait.exec();
        } else {
            // A slow start used up the splash window's time: what was asked
            // for meanwhile (a close) is still handled behind it.
            QApplication::processEvents();
        }
        m_splash.reset();
    }
    if (m_unloaded)
        return false;

    SetWindowSize();
    // A page shape stored for (or chosen by) a larger screen is made to fit
    // this one, before and again once the window's frame is known.
    if (fitToScreen())
        ShowPage(false, 0, 0, BinEditor::kBlack, BinEditor::kBlack);
    QApplication::processEvents();
    if (m_unloaded)
        return false;
    BinEditor::CenterFormOnScreen(this);
    show();
    QApplication::processEvents();
    if (fitToScreen()) {
        ShowPage(false, 0, 0, BinEditor::kBlack, BinEditor::kBlack);
        BinEditor::CenterFormOnScreen(this);
    }

    if (line.empty && s.ShowReadme)
        m_viewer->showDoc(s.AppDir + BinEditor::kReadmePath, QStringLiteral("Tarvik Readme File"));
    // A close asked for meanwhile (SIGTERM) ends the start-up here.
    if (line.empty && s.ShowTips && !m_unloaded) {
        frmTipOfDay tip(s, this);
        tip.exec();
    }
    return !m_unloaded;
}

void frmMain::setSplash(std::unique_ptr<frmSplash> splash)
{
    m_splash = std::move(splash);
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (m_unloaded) {
        event->accept();
        return;
    }
    if (!m_files.queryClose()) {
        event->ignore();
        return;
    }
    event->accept();
    unload();
}

void frmMain::endOnSignal()
{
    if (m_unloaded)
        return;
    m_files.keepUnsavedForEnd();
    unload();
}

void frmMain::unload()
{
    m_unloaded = true;
    m_autoSaveTimer->stop();
    HexSettings::SaveHexSettings(m_state);
    if (m_tipWindow)
        m_tipWindow->close();
    m_ended = true;
    // A modal window still open (the start-up's readme or tip) ends too, so
    // its loop returns; then the program's own loop ends.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *dialog = qobject_cast<QDialog *>(window);
        if (dialog && dialog->isVisible())
            dialog->reject();
    }
    emit unloaded();
    QApplication::quit();
}

void frmMain::cmdHelp_Click()
{
    // Every window the program opens over the page finds a typed value stored.
    storeTypedValue();
    if (m_state.FileLoaded)
        m_hexPane->setFocus();
    const QString path = m_state.AppDir + BinEditor::kReadmePath;
    if (BinEditor::PathExists(path))
        m_viewer->showDoc(path, QStringLiteral("Tarvik Readme File "));
    else
        Dialogs::MsgBox(QStringLiteral("Could not find the Readme file [") + path + QStringLiteral("]."), vbOKOnly,
                        BinEditor::kTitle);
}

void frmMain::mnuHelpTip_Click()
{
    storeTypedValue();
    if (m_tipWindow) {
        m_tipWindow->raise();
        m_tipWindow->activateWindow();
        return;
    }
    m_tipWindow = new frmTipOfDay(m_state, this);
    m_tipWindow->setAttribute(Qt::WA_DeleteOnClose);
    m_tipWindow->show();
}

void frmMain::mnuHelpAbout_Click()
{
    storeTypedValue();
    frmAbout about(m_state, *m_viewer, this);
    about.exec();
}

} // namespace Tarvik
