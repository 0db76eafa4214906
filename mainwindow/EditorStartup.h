#pragma once

#include "core/AppState.h"
#include "core/StartupServices.h"
#include "platform/dde/SingleInstanceLock.h"

#include <QPointer>

namespace Dalvex {

class frmMain;
class frmSplash;

// The real program behind the editor's start-up: the splash window, the
// main window and the parts of the editor it brings up; the script host it
// makes last works on the editor through the main window's AutomationHost.
class EditorStartup : public StartupServices
{
public:
    // Whether the start fills the program folder (behind the splash window),
    // or finds it as its caller left it (tests fill it themselves, or not).
    enum class ProgramFolderSetUp { DuringStart, LeftToCaller };

    explicit EditorStartup(ProgramFolderSetUp programFolder = ProgramFolderSetUp::LeftToCaller);
    ~EditorStartup() override;

    frmMain *mainWindow() const;

    AppState &appState() override { return m_state; }
    bool previousInstanceRunning() override;
    HandOff handOffToRunningCopy(QStringList &texts) override;
    OtherCopy waitForOtherCopy() override;
    void startIsReady() override;
    bool showSplash() override;
    bool prepareProgramFolder() override;
    std::optional<Error> loadMainWindow() override;
    bool loadPictureViewer() override;
    bool closeSplash() override;
    bool layoutPanes() override;
    bool registerFileTypes() override;
    bool refreshDesktopFiles() override;
    bool showMainWindow() override;
    bool afterMainWindowDrawn(std::function<bool()> step) override;
    bool showWelcome() override;
    bool openDocumentFile(const QString &fileName) override;
    void pendingOpenFileHandled(qsizetype index) override;
    void beginOpeningFiles() override;
    void endOpeningFiles() override;
    bool focusMainWindow() override;
    bool createScriptHost() override;
    void endWithCriticalError(const QString &message) override;

private:
    // Tells the user when the hand-off socket could not be made.
    void reportMissingHandOff();
    ProgramFolderSetUp m_programFolder;
    SingleInstanceLock m_instanceLock;
    // Held while the editor is ready: from the moment the main window shows
    // until its shut-down begins.
    SingleInstanceLock m_readyLock;
    AppState m_state;
    QPointer<frmSplash> m_splash;
    QPointer<frmMain> m_main;
};

} // namespace Dalvex
