// Links: platform
// Cold start of the editor to its main window shown (the first moment its
// event loop answers another program), beside a bare Qt program that shows
// an empty main window and ends when its event loop first runs.
//
//   bench_editor_cold_start [runs]
#include "platform/dde/DdeClient.h"
#include "platform/dde/EditorLink.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Returns the element at index size/2 of a sorted copy, the upper middle for an even count, and 0
// when empty; {9,3,5,7} sorts to {3,5,7,9} and gives 7.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Starts from this process's environment and places the platform, program folder and XDG folders
// under root, so each child's folders stay inside that temporary tree.
QProcessEnvironment freshEnvironment(const QString &root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("DALVEX_HOME"), root + QStringLiteral("/program"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
    return env;
}

double editorStart(const QString &dir, const QTemporaryDir &root)
{
    QDir().mkpath(root.path() + QStringLiteral("/runtime"));
    // The runtime folder is made owner-only, as the XDG base directory rules require of a runtime
    // folder.
    QFile::setPermissions(root.path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // This process takes the same runtime folder, so the DDE client here works in the folder the
    // editor was given.
    qputenv("XDG_RUNTIME_DIR", (root.path() + QStringLiteral("/runtime")).toLocal8Bit());
    QProcess editor;
    editor.setProcessEnvironment(freshEnvironment(root.path()));
    editor.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    editor.start(dir + QStringLiteral("/Dalvex"), {QStringLiteral("/nointro")});
    // The editor counts as started once a ping on its window topic succeeds; each try may wait up
    // to 2 s, the loop gives up after about 30 s, and the pause between tries is 0.5 ms.
    while (DdeClient::executeOnce(EditorLink::service(), EditorLink::windowTopic(), QStringLiteral("ping"), 2000)
           != DdeClient::Error::None) {
        if (clock.elapsed() > 30000)
            break;
        QThread::usleep(500);
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    // The kill and reaping happen after the time is read, so they are not counted.
    editor.kill();
    editor.waitForFinished();
    return ms;
}

double bareStart(const QString &self)
{
    QTemporaryDir root;
    QProcess bare;
    bare.setProcessEnvironment(freshEnvironment(root.path()));
    bare.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    // The child is this same program in bare mode; its time runs until it exits, so it includes
    // process teardown.
    bare.start(self, {QStringLiteral("--bare-window")});
    bare.waitForFinished(30000);
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // Bare mode: an empty shown main window, quitting from a zero-delay timer that fires once the
    // event loop first runs.
    if (argc > 1 && QByteArray(argv[1]) == "--bare-window") {
        QApplication app(argc, argv);
        QMainWindow window;
        window.show();
        QTimer::singleShot(0, &app, &QApplication::quit);
        return app.exec();
    }
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const QString dir = QCoreApplication::applicationDirPath();
    std::vector<double> editor, bare;
    // The first start of a fresh user also publishes the file types to the desktop.
    QTemporaryDir user;
    const double first = editorStart(dir, user);
    // Editor and bare starts take turns, so drift in the machine affects both series alike.
    for (int i = 0; i < runs; ++i) {
        editor.push_back(editorStart(dir, user));
        bare.push_back(bareStart(QCoreApplication::applicationFilePath()));
    }
    std::printf("editor first start of a fresh user:     %.1f ms\n", first);
    std::printf("editor cold start to main window shown: median %.1f ms\n", median(editor));
    std::printf("bare QApplication window shown:         median %.1f ms\n", median(bare));
    // The 0.001 floor keeps the division finite if the bare median is 0.
    std::printf("ratio %.2f\n", median(editor) / std::max(0.001, median(bare)));
    return 0;
}
