#pragma once

// What the FTP benchmarks share: a pyftpdlib server script, its login, a
// free port, waiting for the server to greet, and the median of a run.

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <vector>

namespace FtpBench {

inline const char kServer[] = R"PY(
import logging, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
authorizer = DummyAuthorizer()
authorizer.add_user(sys.argv[3], sys.argv[4], sys.argv[2], perm='elradfmwMT')
FTPHandler.authorizer = authorizer
logging.basicConfig(level=logging.CRITICAL)
FTPServer(('127.0.0.1', int(sys.argv[1])), FTPHandler).serve_forever()
)PY";

inline const QString kUser = QStringLiteral("bench");
inline const QString kPassword = QStringLiteral("bench-pass");

inline int freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

inline bool waitForServer(int port)
{
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(port));
        if (probe.waitForConnected(300) && probe.waitForReadyRead(3000))
            return true;
        QThread::msleep(100);
    }
    return false;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace FtpBench
