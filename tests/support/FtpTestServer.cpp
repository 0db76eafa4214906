/*
 * Runs a real FTP server for the client tests. An embedded Python script using pyftpdlib is
 * written to a temporary folder and run with python3, and every option goes to it as a positional
 * argument. The constructor finds an interpreter, writes the script and calls launch. launch picks
 * a port, starts the process and polls until the server greets a connection. restart reuses the
 * interpreter, script and port. A failure leaves running() false and sets why().
 */
#include "FtpTestServer.h"
#include "ChildProcesses.h"
#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace TestSupport {
namespace {

// The script reads exactly twelve arguments in a fixed order, which launch must match. Empty
// strings turn off TLS, refused uploads, the endless file and scripted listings. A limit of 0
// disables throttling, and mlsd "0" removes MLSD and MLST from the server's commands. Scripted
// listings push a producer of made-up lines instead of the folder's contents. The endless file
// reads as a repeated line, and its getsize raises ESPIPE so no size is told.
const char kScript[] = R"PY(
import errno, logging, os, re, sys, time
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

port, root, user, password, limit, mlsd, cert, perm, refuse, endless, listing, drip = sys.argv[1:13]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm=perm)
base = FTPHandler
if cert:
    from pyftpdlib.handlers import TLS_FTPHandler
    base = TLS_FTPHandler
def listing_line(machine, n):
    if machine:
        return b'type=file;size=%d;modify=20240101120000; file%09d.txt\r\n' % (n, n)
    return b'-rw-r--r-- 1 owner group %d Jan 01 12:00 file%09d.txt\r\n' % (n, n)
class EndlessListing:
    def __init__(self, machine):
        self.machine = machine
        self.n = 0
    def more(self):
        lines = []
        for _ in range(500):
            self.n += 1
            lines.append(listing_line(self.machine, self.n))
        return b''.join(lines)
class DrippedListing:
    def __init__(self, machine):
        self.machine = machine
        self.line = b''
        self.n = 0
    def more(self):
        time.sleep(float(drip) / 1000.0)
        if not self.line:
            self.n += 1
            self.line = listing_line(self.machine, self.n)
        byte, self.line = self.line[:1], self.line[1:]
        return byte
class Handler(base):
    def ftp_STOR(self, file, mode='w'):
        if refuse and re.search(refuse, os.path.basename(file)):
            self.respond('553 Refused by the test server.')
            return
        return base.ftp_STOR(self, file, mode)
    def scripted_listing(self, path, machine, cmd):
        producer = EndlessListing(machine) if listing == 'endless' else DrippedListing(machine)
        self.push_dtp_data(producer, isproducer=True, cmd=cmd)
        return path
    def ftp_MLSD(self, path):
        if listing:
            return self.scripted_listing(path, True, 'MLSD')
        return base.ftp_MLSD(self, path)
    def ftp_LIST(self, path):
        if listing:
            return self.scripted_listing(path, False, 'LIST')
        return base.ftp_LIST(self, path)
class Endless:
    name = 'endless'
    closed = False
    line = b'a line of a file that never ends\n' * 2048
    def read(self, size=65536):
        return self.line[:size]
    def seek(self, *args):
        pass
    def close(self):
        self.closed = True
class FileSystem(AbstractedFS):
    def is_endless(self, path):
        return endless and os.path.basename(path) == endless
    def open(self, filename, mode):
        return Endless() if self.is_endless(filename) else AbstractedFS.open(self, filename, mode)
    def getsize(self, path):
        if self.is_endless(path):
            raise OSError(errno.ESPIPE, os.strerror(errno.ESPIPE))
        return AbstractedFS.getsize(self, path)
Handler.abstracted_fs = FileSystem
Handler.use_sendfile = False
Handler.authorizer = authorizer
Handler.encoding = 'utf-8'
if cert:
    Handler.certfile = cert
if int(limit) > 0:
    class Throttled(ThrottledDTPHandler):
        pass
    Throttled.read_limit = int(limit)
    Throttled.write_limit = int(limit)
    Handler.dtp_handler = Throttled
if mlsd == '0':
    Handler.proto_cmds = {k: v for k, v in Handler.proto_cmds.items() if k not in ('MLSD', 'MLST')}
logging.basicConfig(level=logging.CRITICAL)
server = FTPServer(('127.0.0.1', int(port)), Handler)
server.serve_forever()
)PY";

// The absolute path is tried first, then whatever python3 is found on PATH. A candidate counts
// only if importing pyftpdlib exits normally with code 0 within the ceiling. Returns an empty
// string when neither works.
QString pythonWithPyftpdlib()
{
    for (const QString &candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess probe;
        probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
        if (probe.waitForFinished(TestSupport::kProgramCeilingMs) && probe.exitStatus() == QProcess::NormalExit
            && probe.exitCode() == 0)
            return candidate;
    }
    return QString();
}

// Listening on port 0 lets the system choose a free port. The listener closes when it goes out of
// scope, so the returned port is free but not reserved. Returns 0 when listening fails.
int freePort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

} // namespace

FtpTestServer::FtpTestServer() : FtpTestServer(Options()) {}

FtpTestServer::FtpTestServer(const Options &options) : m_options(options)
{
    const QString python = pythonWithPyftpdlib();
    // Returning here leaves m_python empty, which makes restart() give up without launching.
    if (python.isEmpty()) {
        m_why = QStringLiteral("python3 with pyftpdlib is not installed");
        return;
    }
    const QString script = m_scriptDir.filePath(QStringLiteral("ftpserver.py"));
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly) || file.write(kScript) < 0) {
        m_why = QStringLiteral("cannot write the server script");
        return;
    }
    file.close();
    // A real file of that name is created under the root. When the server opens it, the script
    // serves endless data instead of its contents.
    if (!options.endlessFile.isEmpty())
        writeFile(options.endlessFile, "the server sends this file without end\n");
    m_python = python;
    m_script = script;
    launch(0);
}

void FtpTestServer::launch(int port)
{
    // Makes up to five attempts. Only the first may use the requested port; later attempts take a
    // fresh free port. So launch(2121) tries 2121 and then system-chosen ports, and port() tells
    // which one answered.
    for (int attempt = 0; attempt < 5 && !m_running; ++attempt) {
        m_port = attempt == 0 && port > 0 ? port : freePort();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The server ends with the test program, however that ends: else
        // it would hold the test runner's output (its error channel) open.
        TestSupport::endWithThisProgram(m_process);
        m_process.start(m_python, {m_script, QString::number(m_port), m_root.path(), user(), password(),
                                   QString::number(m_options.bytesPerSecond),
                                   m_options.mlsd ? QStringLiteral("1") : QStringLiteral("0"), m_options.certificate,
                                   m_options.permissions, m_options.refuseStoreOf, m_options.endlessFile,
                                   m_options.listing, QString::number(m_options.dripMs)});
        if (!m_process.waitForStarted(TestSupport::kProgramCeilingMs))
            continue;
        const QDeadlineTimer deadline(TestSupport::kProgramCeilingMs);
        // The server counts as up only when a TCP connect succeeds and it sends something within
        // the event ceiling. A refused connect while Python is still starting is retried every 100
        // ms until the program ceiling passes or the process exits.
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, quint16(m_port));
            if (probe.waitForConnected(300) && probe.waitForReadyRead(TestSupport::kEventCeilingMs)) {
                m_running = true;
                break;
            }
            QThread::msleep(100);
        }
        // The failed process is killed so that m_process is not running when the next attempt
        // starts it again.
        if (!m_running)
            kill();
    }
    if (!m_running)
        m_why = QStringLiteral("the FTP server did not answer");
}

bool FtpTestServer::restart()
{
    kill();
    // kill() does not touch m_running, so it is cleared here before relaunching on the last port.
    m_running = false;
    if (m_python.isEmpty())
        return false;
    launch(m_port);
    return m_running;
}

FtpTestServer::~FtpTestServer()
{
    kill();
}

QString FtpTestServer::path(const QString &relative) const
{
    return m_root.filePath(relative);
}

void FtpTestServer::writeFile(const QString &relative, const QByteArray &bytes) const
{
    // Missing parent folders are created first. A file that cannot be opened is skipped without
    // any report.
    const QString full = path(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QByteArray FtpTestServer::readFile(const QString &relative) const
{
    QFile file(path(relative));
    // A missing or unreadable file gives an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void FtpTestServer::kill()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

int FtpTestServer::refusedPort()
{
    // The listener that chose this port is closed on return, so nothing listens there unless
    // another program binds it meanwhile.
    return freePort();
}

} // namespace TestSupport
