#include "mainwindow/EditorStartup.h"

#include "core/AppState.h"
#include "core/FileTypes.h"
#include "core/Forms.h"
#include "core/SecondCopyHandOff.h"
#include "platform/dde/EditorLink.h"
#include "core/frmSplash.h"
#include "mainwindow/frmMain.h"
#include "panes/ConsoleScriptHost.h"
#include "panes/frmOutput.h"
#include "platform/DialogSeam.h"
#include "platform/Twips.h"
#include "platform/panels/DockingPanelManager.h"

#include <QApplication>
#include <QMdiSubWindow>

#include <cstdio>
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
    try {
        m_main = new frmMain(m_neighbours);
        m_main->setAttribute(Qt::WA_DeleteOnClose);
        Dialogs::setParentWindow(m_main);
        m_main->setSplash(m_splash);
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
    // Each pane lays itself out once; a pane that is not there is skipped.
    for (const char *name : {"frmWork", "frmLookup", "frmOutput"}) {
        QWidget *pane = Forms::find(QString::fromLatin1(name));
        if (pane && pane->metaObject()->indexOfMethod("Form_Resize()") >= 0)
            QMetaObject::invokeMethod(pane, "Form_Resize");
    }
    return true;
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

namespace {

frmMain *runningMainWindow()
{
    return qobject_cast<frmMain *>(Forms::find(QStringLiteral("frmMain")));
}

// The active document's Filename, asked by name: "" without a document.
QString activeDocumentFilename()
{
    frmMain *main = runningMainWindow();
    QMdiSubWindow *child = main ? main->activeChild() : nullptr;
    QObject *document = child ? child->widget() : nullptr;
    if (!document)
        return QString();
    const QVariant property = document->property("Filename");
    if (property.isValid())
        return property.toString();
    QString name;
    QMetaObject::invokeMethod(document, "Filename", Q_RETURN_ARG(QString, name));
    return name;
}

// The usable area of the panel "outpanel" in twips: client left, client
// top, width allowance, height allowance.
std::optional<std::array<int, 4>> outputPanelArea()
{
    frmMain *main = runningMainWindow();
    DockingPanelManager *panels = main ? main->TTMain() : nullptr;
    const QString key = QStringLiteral("outpanel");
    const auto insets = panels ? panels->insets(key) : std::nullopt;
    DockingPanel *panel = panels ? panels->panel(key) : nullptr;
    QWidget *pane = panel && panel->dock() ? panel->dock()->widget() : nullptr;
    if (!insets || !pane)
        return std::nullopt;
    const int dpiX = pane->logicalDpiX();
    const int dpiY = pane->logicalDpiY();
    const auto [left, top, right, bottom] = *insets;
    return std::array<int, 4>{Twips::fromPixels(left, dpiX), Twips::fromPixels(top, dpiY),
                              Twips::fromPixels(left + pane->width() - right, dpiX),
                              Twips::fromPixels(top + pane->height() - bottom, dpiY)};
}

} // namespace

AssistantHooks DefaultAssistantHooks()
{
    AssistantHooks hooks;
    hooks.ActiveDocumentFilename = activeDocumentFilename;
    hooks.DoScript = ConsoleScriptHost::run;
    hooks.PutStatus = [](const QString &text, bool ifBreak, bool ifPrompt) {
        if (frmMain *main = runningMainWindow())
            main->PutStatus(text, ifBreak, ifPrompt);
    };
    hooks.PanelArea = outputPanelArea;
    return hooks;
}

EditorNeighbours DefaultEditorNeighbours()
{
    EditorNeighbours neighbours;
    neighbours.CreateOutputPane = []() -> QWidget * { return new frmOutput(DefaultAssistantHooks()); };
    neighbours.PutStatus = [](const QString &text, bool ifBreak, bool ifPrompt) {
        frmMain *main = runningMainWindow();
        if (main)
            main->PutStatus(text, ifBreak, ifPrompt);
        return main != nullptr;
    };
    neighbours.RegisterFileTypes = [] {
        RegisterFileTypes();
        return true;
    };
    // Until documents can be opened, a file handed to the editor is reported
    // on the standard error stream, so the hand-off can be followed.
    neighbours.OpenDocumentFile = [](const QString &fileName) {
        std::fprintf(stderr, "open: %s\n", fileName.toLocal8Bit().constData());
        std::fflush(stderr);
        return true;
    };
    return neighbours;
}
