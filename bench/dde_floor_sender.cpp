// Links: platform_core Qt6::Network
// The floor of the hand-off benchmark: the least a Qt program can do to
// deliver one execute command. It connects to the socket path it is given,
// takes the greeting, sends one framed command, waits for the answer, exits.
#include "platform/dde/DdeWire.h"

#include <QCoreApplication>
#include <QLocalSocket>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    QLocalSocket socket;
    socket.connectToServer(QString::fromLocal8Bit(argv[1]));
    if (!socket.waitForConnected(5000))
        return 1;
    while (socket.bytesAvailable() < DdeWire::kGreetingSize)
        if (!socket.waitForReadyRead(5000))
            return 1;
    socket.read(DdeWire::kGreetingSize);
    socket.write(DdeWire::frame(QByteArray(argv[2])));
    socket.flush();
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(5000))
            return 1;
    return socket.read(1) == QByteArray(1, DdeWire::kAccepted) ? 0 : 1;
}
