// Stands in for the editor in tests of its clients: takes the editor's
// instance lock and serves its conversation, or holds the lock without
// serving, or serves without ever answering.
//
// Options come from the arguments and from FAKE_EDITOR_OPTIONS (blank
// separated), so a copy started by another program under the editor's name
// can be told what to do:
//   --lock            take the editor's instance lock (exit 3 when held),
//                     and its ready lock once everything asked for is in
//                     place (an editor that is ready)
//   --starting        never take the ready lock (an editor that stays
//                     starting)
//   --serve           serve the editor's conversation and log each command
//   --silent          accept conversations but never answer them
//   --log FILE        append the arguments ("argv: ...") and each command
//                     ("cmd: ...") as lines to FILE
//   --delay-ms N      wait N ms after taking the lock before serving
//   --exit-after N    end after N commands
//   --lifetime-ms N   end after N ms in any case (default 60000)
// Prints "ready" once everything asked for is in place.
#include "platform/dde/DdeServer.h"
#include "platform/dde/EditorLink.h"
#include "platform/dde/RuntimeFolder.h"
#include "platform/dde/SingleInstanceLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

QString g_logPath;

void logLine(const QString &line)
{
    if (g_logPath.isEmpty())
        return;
    QFile log(g_logPath);
    if (log.open(QIODevice::Append))
        log.write(line.toUtf8() + '\n');
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList options = app.arguments().mid(1);
    options += qEnvironmentVariable("FAKE_EDITOR_OPTIONS").split(QLatin1Char(' '), Qt::SkipEmptyParts);

    bool takeLock = false, serve = false, silent = false, staysStarting = false;
    int delayMs = 0, exitAfter = 0, lifetimeMs = 60000;
    for (int i = 0; i < options.size(); ++i) {
        const QString &option = options.at(i);
        const QString value = i + 1 < options.size() ? options.at(i + 1) : QString();
        if (option == QLatin1String("--lock"))
            takeLock = true;
        else if (option == QLatin1String("--starting"))
            staysStarting = true;
        else if (option == QLatin1String("--serve"))
            serve = true;
        else if (option == QLatin1String("--silent"))
            silent = true;
        else if (option == QLatin1String("--log")) {
            g_logPath = value;
            ++i;
        } else if (option == QLatin1String("--delay-ms")) {
            delayMs = value.toInt();
            ++i;
        } else if (option == QLatin1String("--exit-after")) {
            exitAfter = value.toInt();
            ++i;
        } else if (option == QLatin1String("--lifetime-ms")) {
            lifetimeMs = value.toInt();
            ++i;
        }
    }
    logLine(QStringLiteral("argv: ") + app.arguments().mid(1).join(QLatin1Char('|')));

    SingleInstanceLock lock(EditorLink::editorLockName());
    if (takeLock && !lock.tryLock())
        return 3;
    SingleInstanceLock readyLock(EditorLink::editorReadyLockName());

    QTimer::singleShot(lifetimeMs, &app, [] { QCoreApplication::exit(0); });

    DdeServer server(EditorLink::service(), EditorLink::windowTopic());
    QLocalServer silentServer;
    int received = 0;
    QObject::connect(&server, &DdeServer::executeReceived, [&](const QString &command, qint64) {
        logLine(QStringLiteral("cmd: ") + command);
        if (exitAfter > 0 && ++received >= exitAfter)
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    });

    auto startServing = [&] {
        if (serve && !server.listen()) {
            std::fprintf(stderr, "cannot serve: %s\n", qPrintable(server.errorString()));
            return false;
        }
        if (silent) {
            const QString path = RuntimeFolder::socketPath(EditorLink::service(), EditorLink::windowTopic());
            ::unlink(QFile::encodeName(path).constData());
            silentServer.listen(path);
            // Connections are accepted by the kernel and then left unanswered.
        }
        if (takeLock && !staysStarting)
            readyLock.tryLock();
        std::printf("ready\n");
        std::fflush(stdout);
        return true;
    };
    if (delayMs > 0) {
        QTimer::singleShot(delayMs, [&] {
            if (!startServing())
                QCoreApplication::exit(4);
        });
        std::printf("locked\n");
        std::fflush(stdout);
    } else if (!startServing()) {
        return 4;
    }
    return app.exec();
}
