#include "mainwindow/EditorStartup.h"

#include "core/AppState.h"
#include "core/FileTypes.h"
#include "core/Forms.h"
#include "core/SecondCopyHandOff.h"
#include "platform/dde/EditorLink.h"
#include "core/frmSplash.h"
#include "documents/DocumentDesignView.h"
#include "documents/DocumentOpen.h"
#include "documents/DocumentTable.h"
#include "documents/frmDoc.h"
#include "platform/sourceview/SourceView.h"
#include "mainwindow/FtpWiring.h"
#include "mainwindow/frmMain.h"
#include "platform/DialogSeam.h"

#include <QApplication>
#include <QMdiSubWindow>

#include <cstdlib>
#include <exception>

EditorStartup::EditorStartup(EditorNeighbours neighbours)
    : m_neighbours(std::move(neighbours)), m_instanceLock(EditorLink::editorLockName())
{
}

EditorStartup::~EditorStartup() = default;

frmMain *EditorStartup::mainWindow() const
{
    return m_main.data();
}

bool EditorStartup::previousInstanceRunning()
{
    return SecondCopy::AnotherCopyRuns(m_instanceLock);
}

void EditorStartup::handOffToRunningCopy(const QString &commandLine)
{
    SecondCopy::HandOff(commandLine);
}

bool EditorStartup::showSplash()
{
    m_splash = new frmSplash;
    Forms::add(m_splash);
    m_splash->show();
    m_splash->repaint();
    QApplication::processEvents();
    return true;
}

std::optional<StartupServices::Error> EditorStartup::loadMainWindow()
{
    // The load already restores autosaved untitled documents into slots.
    EmptyDocumentTable();
    InstallDesignViewHooks();
    try {
        m_main = new frmMain(m_neighbours);
        m_main->setAttribute(Qt::WA_DeleteOnClose);
        Dialogs::setParentWindow(m_main);
        m_main->setSplash(m_splash);
        InstallFtpServices(*m_main);
        m_main->MDIForm_Load();
    } catch (const std::exception &error) {
        return Error{QString::fromLocal8Bit(error.what()), 1};
    }
    return std::nullopt;
}

bool EditorStartup::loadPictureViewer()
{
    return false;
}

bool EditorStartup::closeSplash()
{
    return m_splash && Forms::unload(m_splash);
}

bool EditorStartup::layoutPanes()
{
    return false;
}

bool EditorStartup::registerFileTypes()
{
    return RunStep(m_neighbours.RegisterFileTypes);
}

bool EditorStartup::showMainWindow()
{
    if (!m_main)
        return false;
    m_main->show();
    return true;
}

bool EditorStartup::showWelcome()
{
    return false;
}

bool EditorStartup::openDocumentFile(const QString &fileName)
{
    return m_neighbours.OpenDocumentFile && m_neighbours.OpenDocumentFile(fileName);
}

bool EditorStartup::focusMainWindow()
{
    if (!m_main)
        return false;
    m_main->activateWindow();
    m_main->raise();
    if (QMdiSubWindow *child = m_main->activeChild())
        child->setFocus();
    return true;
}

bool EditorStartup::createScriptHost()
{
    return false;
}

void EditorStartup::endWithCriticalError(const QString &message)
{
    Dialogs::MsgBox(message, vbCritical | vbOKOnly, QStringLiteral("Critical Error"));
    std::exit(Dialogs::finalExitCode(1));
}

EditorNeighbours DefaultEditorNeighbours()
{
    EditorNeighbours neighbours;
    neighbours.RegisterFileTypes = [] {
        RegisterFileTypes();
        return true;
    };
    neighbours.OpenDocumentFile = [](const QString &fileName) {
        QString path = fileName;
        return OpenDocumentFile(path);
    };
    neighbours.SetTemplateEditorWhitespace = [](bool shown) {
        return frmDoc::templateEditor()->rt()->SetDisplayWhitespace(shown);
    };
    return neighbours;
}
