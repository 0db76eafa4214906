#include "core/Startup.h"

#include "core/AppState.h"
#include "core/Registry.h"
#include "core/StartupServices.h"
#include "platform/DialogSeam.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"

namespace Dalvex {

const QString kAlreadyRunningMessage = QStringLiteral(
    "Another instance of Quorbel Editor Freeware 3.0 Freeware is already running");

namespace {

const QString kNoIntro = QStringLiteral("/nointro");
const QString kProgramName = QStringLiteral("Dalvex");

} // namespace

QString FileNameFromCommandLine(const QString &commandLine)
{
    QString name = commandLine;
    name.remove(QLatin1Char('"'));
    return name;
}

void ReportStartupError(const QString &description, long number, StartupServices &services)
{
    WriteRunInfo(qlonglong(number));
    const QString message = QStringLiteral(
                                "Quorbel Editor Freeware cannot start because some critical system files are missing "
                                "or corrupt. Either Re-install the software or visit ")
                            + MakerWebAddress + QStringLiteral(" to report the following error. \r\n\r\nError:")
                            + description;
    services.endWithCriticalError(message);
}

namespace {

// What a start was asked to do: hand these texts to a running copy, or,
// as the first copy, open these names (none: the welcome dialog, unless the
// start was asked for none with the switch).
struct StartRequest {
    QStringList handOffTexts;
    QStringList fileNames;
    bool noIntro = false;
};

// The request's names whose texts are among `left` (which lists some of the
// texts, in their order); the others were taken by another copy.
QStringList namesLeft(const StartRequest &request, const QStringList &left)
{
    QStringList names;
    qsizetype next = 0;
    for (qsizetype i = 0; i < request.handOffTexts.size() && next < left.size(); ++i) {
        if (request.handOffTexts.at(i) == left.at(next)) {
            names << request.fileNames.value(i);
            ++next;
        }
    }
    return names;
}

StartOutcome Start(StartRequest request, StartupServices &services)
{
    AppState &state = services.appState();
    state.AppReady = false;

    if (services.previousInstanceRunning()) {
        if (request.handOffTexts.isEmpty()) {
            // Nothing to hand over. A copy that started at the same moment
            // (the launcher's, say) is the editor the person started too: no
            // word. One that was ending leaves this copy the editor.
            switch (services.waitForOtherCopy()) {
            case StartupServices::OtherCopy::WasRunning:
                // The switch alone names no file: whoever started this copy
                // (the launcher, which hands its names over itself) expects
                // no box from it.
                if (!request.noIntro)
                    Dialogs::MsgBox(kAlreadyRunningMessage, vbInformation, AppTitle);
                return StartOutcome::HandedOff;
            case StartupServices::OtherCopy::NowReady: return StartOutcome::HandedOff;
            case StartupServices::OtherCopy::Gone: break;
            }
        } else {
            QStringList left = request.handOffTexts;
            switch (services.handOffToRunningCopy(left)) {
            case StartupServices::HandOff::Taken: return StartOutcome::HandedOff;
            // The running copy did not take the files: the message said so,
            // and this start ends as a failure.
            case StartupServices::HandOff::NotTaken: return StartOutcome::Failed;
            // The other copy ended (it may have taken some of the names
            // before it refused the rest): this copy opens what is left.
            case StartupServices::HandOff::ThisCopyIsFirst: request.fileNames = namesLeft(request, left); break;
            }
        }
    }

    state.Folders = ProgramFolders::below(ProgramFolder::path());
    state.Filters = FileFilters();

    services.showSplash();
    services.prepareProgramFolder();
    if (const auto error = services.loadMainWindow()) {
        ReportStartupError(error->description, error->number, services);
        return StartOutcome::Failed;
    }

    services.loadPictureViewer();
    services.closeSplash();
    services.layoutPanes();

    const QString marker = SettingsStore::readProgramSetting(kProgramName, QStringLiteral("Info"),
                                                             QStringLiteral("Times"))
                               .value_or(QStringLiteral("0"));
    if (marker == QLatin1String("0") || marker.isEmpty()) {
        services.registerFileTypes();
        // A write waits for the disk: it is noted once the main window
        // stands (a start that ends before that registers again next time).
        services.afterMainWindowDrawn([] {
            SettingsStore::writeProgramSetting(kProgramName, QStringLiteral("Info"), QStringLiteral("Times"),
                                               QStringLiteral("1"));
            return true;
        });
    } else {
        services.refreshDesktopFiles();
    }

    services.showMainWindow();
    // Other programs now take the editor for running (a second start without
    // a file says so), also while its welcome dialog waits for the person.
    services.startIsReady();

    if (request.noIntro) {
        // Nothing opens.
    } else if (request.fileNames.isEmpty()) {
        services.showWelcome();
    } else {
        services.beginOpeningFiles();
        for (const QString &fileName : request.fileNames)
            services.openDocumentFile(fileName);
        services.endOpeningFiles();
    }

    services.focusMainWindow();
    state.AppReady = true;

    // Files may still arrive while these open; they open at once from now on.
    services.beginOpeningFiles();
    for (qsizetype i = 0; i < state.PendingOpenFiles.size(); ++i) {
        services.openDocumentFile(state.PendingOpenFiles.at(i));
        services.pendingOpenFileHandled(i);
    }
    services.endOpeningFiles();

    services.createScriptHost();
    return StartOutcome::Running;
}

} // namespace

StartOutcome Main(const QString &commandLine, StartupServices &services)
{
    StartRequest request;
    request.noIntro = commandLine == kNoIntro;
    if (!commandLine.isEmpty() && !request.noIntro) {
        request.handOffTexts << commandLine;
        request.fileNames << FileNameFromCommandLine(commandLine);
    }
    return Start(request, services);
}

StartOutcome Main(const QStringList &fileNames, StartupServices &services)
{
    StartRequest request;
    for (const QString &fileName : fileNames) {
        if (!fileName.isEmpty())
            request.fileNames << fileName;
    }
    request.noIntro = request.fileNames == QStringList{kNoIntro};
    // Only names are handed over, never the switch.
    if (request.noIntro)
        request.fileNames.clear();
    request.handOffTexts = request.fileNames;
    return Start(request, services);
}

} // namespace Dalvex
