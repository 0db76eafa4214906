#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Dalvex {

class AppState;

// What the editor's start-up needs of the rest of the program. The program
// wires the real windows in; tests put recorders in their place. A step
// that returns false failed and start-up goes on with the next one.
class StartupServices
{
public:
    struct Error {
        QString description;
        long number = 0;
    };

    virtual ~StartupServices() = default;

    // The state of this start (ready or not, the files that wait), which the
    // main window it loads shares.
    virtual AppState &appState() = 0;

    // Takes the per-user single-instance lock; true when another copy holds it.
    virtual bool previousInstanceRunning() = 0;

    enum class HandOff {
        Taken,           // the running copy took the texts
        NotTaken,        // it did not; the failure message said so
        ThisCopyIsFirst, // the other copy ended meanwhile: this one holds the lock
    };
    // Hands the texts to the running copy, one "op:" command each, waiting
    // while that copy is still starting (or ending); shows its own failure
    // message. With ThisCopyIsFirst, `texts` keeps those the other copy did
    // not take (it refused them as it ended), in their order.
    virtual HandOff handOffToRunningCopy(QStringList &texts) = 0;

    enum class OtherCopy {
        WasRunning, // it was ready already when this copy started
        NowReady,   // it started at the same moment, and is ready now
        Gone,       // it ended: this copy holds the lock now
    };
    // For a start with nothing to hand over: waits while the other copy is
    // still starting (or ending) until it is ready or gone.
    virtual OtherCopy waitForOtherCopy() { return OtherCopy::WasRunning; }

    // The main window shows: other programs may take the editor for running.
    virtual void startIsReady() {}

    virtual bool showSplash() = 0;
    // Fills the program folder with the shipped files it never had; runs
    // while the splash window shows, before the main window loads.
    virtual bool prepareProgramFolder() = 0;
    // Loads the main window hidden (all its load stages). An error that
    // escaped the load comes back here and ends the program.
    virtual std::optional<Error> loadMainWindow() = 0;
    virtual bool loadPictureViewer() = 0;
    virtual bool closeSplash() = 0;
    virtual bool layoutPanes() = 0;
    virtual bool registerFileTypes() = 0;
    // At every later start: the desktop files written at the first one are
    // brought up to date (a home set up by an older version is repaired).
    virtual bool refreshDesktopFiles() = 0;
    virtual bool showMainWindow() = 0;
    // Runs the step once the main window has been drawn for the first time
    // (at once when it already was); work the window does not need waits so.
    virtual bool afterMainWindowDrawn(std::function<bool()> step) = 0;
    // The welcome dialog, or a new untitled document when it is switched off.
    virtual bool showWelcome() = 0;
    virtual bool openDocumentFile(const QString &fileName) = 0;
    // The name at `index` of the files that arrived while the program started
    // has had its open: whoever handed it over hears so.
    virtual void pendingOpenFileHandled(qsizetype /*index*/) {}
    // Around a run of opens (the command line's names, the names handed
    // over while the program started), so that what the run could not open
    // is told once, after it.
    virtual void beginOpeningFiles() {}
    virtual void endOpeningFiles() {}
    virtual bool focusMainWindow() = 0;
    virtual bool createScriptHost() = 0;
    // Shows the critical start-up message and ends the program at once.
    virtual void endWithCriticalError(const QString &message) = 0;
};

} // namespace Dalvex
