// The editor as its program starts it, with a person at the keyboard: opens
// the file named as the first argument, makes an untitled document, types
// the second argument into the untitled document and the third into the
// file, switching between them, then waits until the editor has written both
// autosave copies and prints "autosaved". It then runs on until it is killed.
// A fourth argument names a web page that is opened and shown in the design
// view before "autosaved", once its working file is there.
#include "core/Startup.h"
#include "documents/Autosave.h"
#include "documents/DocumentOpen.h"
#include "documents/frmDoc.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/frmMain.h"
#include "platform/CommandLine.h"
#include "platform/DialogSeam.h"
#include "platform/ProgramFolder.h"
#include "platform/WebEngineStart.h"
#include "platform/sourceview/SourceView.h"
#include "core/AppState.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace Dalvex;

int main(int argc, char **argv)
{
    // As the editor's own start: the design view's web engine needs this first.
    WebEngineStart::prepare();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dalvex"));
    Dialogs::installFromEnvironment();
    Dialogs::setApplicationTitle(AppTitle);
    ProgramFolder::prepare();
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 3 && arguments.size() != 4)
        return 2;

    EditorStartup startup;
    if (Main(CommandLine::fromArguments({arguments.at(0)}), startup) != StartOutcome::Running)
        return 3;
    frmMain *main = startup.mainWindow();
    auto *file = qobject_cast<frmDoc *>(main->activeChild());
    if (!file)
        return 4;
    main->New_Documenttb();
    auto *untitled = qobject_cast<frmDoc *>(main->activeChild());
    if (!untitled || untitled == file)
        return 5;
    QTest::keyClicks(untitled->rt(), arguments.at(1));
    // Leaving the untitled document writes its copy; the timer writes the file's.
    main->mdiArea()->setActiveSubWindow(file);
    QTest::keyClicks(file->rt(), arguments.at(2));

    QString workingFile;
    if (arguments.size() == 4) {
        QString page = arguments.at(3);
        if (!OpenDocumentFile(main, page))
            return 6;
        auto *design = qobject_cast<frmDoc *>(main->activeChild());
        if (!design || design == file)
            return 7;
        design->tabMain()->setCurrentIndex(1);
        workingFile = design->Filename + QStringLiteral(".tmp");
        main->mdiArea()->setActiveSubWindow(file);
    }

    const QString fileCopy = file->Filename + QStringLiteral(".auto");
    const QString untitledCopy = Autosave::GetAutosaveFile(*untitled);
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QFile::exists(fileCopy) && QFile::exists(untitledCopy)
            && (workingFile.isEmpty() || QFile::exists(workingFile))) {
            poll.stop();
            std::printf("autosaved\n");
            std::fflush(stdout);
        }
    });
    poll.start();
    return app.exec();
}
