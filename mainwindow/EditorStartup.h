#pragma once

#include "core/StartupServices.h"
#include "mainwindow/EditorNeighbours.h"
#include "panes/LookupHooks.h"
#include "panes/WelcomeHooks.h"
#include "platform/dde/SingleInstanceLock.h"

#include <QPointer>

class frmMain;
class frmSplash;

// The real program behind the editor's start-up: the splash window, the
// main window and the parts of the editor it brings up.
class EditorStartup : public StartupServices
{
public:
    explicit EditorStartup(EditorNeighbours neighbours);
    ~EditorStartup() override;

    frmMain *mainWindow() const;

    bool previousInstanceRunning() override;
    void handOffToRunningCopy(const QString &commandLine) override;
    bool showSplash() override;
    std::optional<Error> loadMainWindow() override;
    bool loadPictureViewer() override;
    bool closeSplash() override;
    bool layoutPanes() override;
    bool registerFileTypes() override;
    bool refreshDesktopFiles() override;
    bool showMainWindow() override;
    bool showWelcome() override;
    bool openDocumentFile(const QString &fileName) override;
    bool focusMainWindow() override;
    bool createScriptHost() override;
    void endWithCriticalError(const QString &message) override;

private:
    // Tells the user when the hand-off socket could not be made.
    void reportMissingHandOff();
    EditorNeighbours m_neighbours;
    SingleInstanceLock m_instanceLock;
    QPointer<frmSplash> m_splash;
    QPointer<frmMain> m_main;
};

// Gives the documents the picture viewer, made again on its next use after
// it was unloaded.
void InstallPictureViewer();
// The editor's parts as far as they exist, wired for the main window.
EditorNeighbours DefaultEditorNeighbours();
// The welcome dialog's ways into the rest of the editor.
WelcomeHooks DefaultWelcomeHooks();
// The lookup toolbox's way into the main window, its menus and the documents.
LookupHooks DefaultLookupHooks();
