// Sends execute commands in one conversation, the way a small helper
// program does:  dde_send [--service S] [--topic T] [--timeout MS] COMMAND...
// The editor's service and topic "Wnd" by default. Prints "ok COMMAND" after
// each answered command and the failure otherwise; the exit code is 0 on
// success and the failure's number otherwise.
#include "platform/dde/DdeClient.h"
#include "platform/dde/EditorLink.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QString service = EditorLink::service();
    QString topic = EditorLink::windowTopic();
    int timeoutMs = DdeClient::kDefaultTimeoutMs;
    while (arguments.size() >= 2 && arguments.first().startsWith(QLatin1String("--"))) {
        const QString option = arguments.takeFirst();
        const QString value = arguments.takeFirst();
        if (option == QLatin1String("--service"))
            service = value;
        else if (option == QLatin1String("--topic"))
            topic = value;
        else if (option == QLatin1String("--timeout"))
            timeoutMs = value.toInt();
    }

    DdeClient client(timeoutMs);
    if (!client.open(service, topic)) {
        std::printf("failed %s\n", qPrintable(client.errorString()));
        return int(client.error());
    }
    for (const QString &command : arguments) {
        if (!client.execute(command)) {
            std::printf("failed %s\n", qPrintable(client.errorString()));
            return int(client.error());
        }
        std::printf("ok %s\n", qPrintable(command));
        std::fflush(stdout);
    }
    return 0;
}
